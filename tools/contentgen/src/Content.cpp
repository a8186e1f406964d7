#include <fstream>
#include <stdexcept>

#include "contentgen/Content.h"
#include "contentgen/MeshBinary.h"

namespace contentgen {
namespace {

// Every built mesh also in its binary form, beside its text: the game reads the binary first.
void AddMeshBinaries(std::vector<GeneratedFile>& files) {
    const std::string text = ".mesh.json";
    for (size_t i = 0, count = files.size(); i < count; ++i) {
        const std::string& path = files[i].path;
        if (path.size() <= text.size() || path.compare(path.size() - text.size(), text.size(), text) != 0)
            continue;
        GeneratedFile binary{path.substr(0, path.size() - text.size()) + ".meshbin",
                             MeshBinaryFromText(files[i].text, path)};
        files.push_back(std::move(binary));
    }
}

}  // namespace

std::vector<GeneratedFile> GenerateContent() {
    std::vector<GeneratedFile> files{
        {"Meshes/Humanoid.mesh.json", JsonText(HumanoidMeshJson())},
        {"Animations/Idle.anim.json", JsonText(IdleClipJson())},
        {"Players/Fighter.prefab.json", JsonText(FighterPrefabJson())},
        {"Players/PlayerIkTransformTrail.prefab.json", JsonText(PlayerIkTransformTrailJson())},
        {"Sprites/player_ik_ui_normal.png", IkHandleNormalPng()},
        {"Sprites/player_ik_ui_active.png", IkHandleActivePng()},
        {"Enemies/Grunt.prefab.json", JsonText(GruntPrefabJson())},
        {"Enemies/Striker.prefab.json", JsonText(StrikerPrefabJson())},
        {"Enemies/ShieldBearer.prefab.json", JsonText(ShieldBearerPrefabJson())},
        {"Meshes/EnemyGear.mesh.json", JsonText(EnemyGearMeshJson())},
        {"Animations/EnemyGuard.anim.json", JsonText(EnemyGuardClipJson())},
        {"Animations/EnemyStepIn.anim.json", JsonText(EnemyStepInClipJson())},
        {"Animations/EnemyPunch.anim.json", JsonText(EnemyPunchClipJson())},
        {"Animations/EnemyKick.anim.json", JsonText(EnemyKickClipJson())},
        {"Animations/EnemyShieldRaise.anim.json", JsonText(EnemyShieldRaiseClipJson())},
        {"Materials/xbot@black.mat.json", JsonText(EnemyMaterialJson("xbot@black"))},
        {"Materials/Shield.mat.json", JsonText(EnemyMaterialJson("Shield"))},
        {"Materials/EnemyAttackTrail.mat.json", JsonText(EnemyMaterialJson("EnemyAttackTrail"))},
        {"Enemies/EnemyAttackTrail.png", AttackTrailPng()},
        {"Enemies/WeakPointMarker.png", WeakPointPng()},
        {"Enemies/EnemyCanvas.prefab.json", JsonText(EnemyCanvasPrefabJson())},
        {"Enemies/EnemyAttackCollider.prefab.json", JsonText(EnemyAttackColliderPrefabJson())},
        {"Effects/Bloods_Red.prefab.json", JsonText(BloodsRedPrefabJson())},
        {"Effects/SparksHit.prefab.json", JsonText(SparksHitPrefabJson())},
        {"Scenes/Main.prefab.json", JsonText(MainSceneJson())},
        {"Pelto/Prefabs/DebugMenu.prefab.json", JsonText(DebugMenuPrefabJson())},
        {"Pelto/Prefabs/FpsView.prefab.json", JsonText(FpsViewPrefabJson())},
        {"Prefabs/GdprDialog.prefab.json", JsonText(GdprDialogPrefabJson())},
    };
    for (GeneratedFile& sprite : LevelScreenSprites())
        files.push_back(std::move(sprite));
    for (GeneratedFile& quality : RenderQualityAssets())
        files.push_back(std::move(quality));
    for (GeneratedFile& level : LevelFiles())
        files.push_back(std::move(level));
    AddMeshBinaries(files);
    return files;
}

void WriteContent(const std::filesystem::path& contentRoot) {
    for (const GeneratedFile& file : GenerateContent()) {
        std::filesystem::path target = contentRoot / file.path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << file.text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + target.string());
    }
}

}  // namespace contentgen
