/*
 * Builds every content file of the game in memory and then writes them under a content root.
 * GenerateContent loads the level designs, fills one list of path and text pairs from the prefab,
 * mesh, clip and picture makers, and lets AddBinaryForms append binary twins at the end.
 * WriteContent calls it and saves the finished list, so nothing reaches the disk until all content
 * has been made. Paths in the list are relative to the content root.
 */
#include <fstream>
#include <stdexcept>

#include "contentgen/ClipBinary.h"
#include "contentgen/Content.h"
#include "contentgen/LevelLayout.h"
#include "contentgen/MeshBinary.h"
#include "contentgen/PropMeshes.h"

namespace contentgen {
namespace {

// The strict size test keeps the subtraction from wrapping below zero, and also means that a path
// made up of the ending alone does not match.
bool EndsWith(const std::string& path, const std::string& end) {
    return path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// Every built mesh and clip also in its binary form, beside its text: the game reads the binary first.
void AddBinaryForms(std::vector<GeneratedFile>& files) {
    const std::string mesh = ".mesh.json", clip = ".anim.json";
    // The count is taken before the loop, so the binaries appended below are not visited
    // themselves.
    for (size_t i = 0, count = files.size(); i < count; ++i) {
        const std::string& path = files[i].path;
        GeneratedFile binary;
        // The text ending is swapped for the binary one: "Meshes/Humanoid.mesh.json" gives
        // "Meshes/Humanoid.meshbin".
        if (EndsWith(path, mesh))
            binary = {path.substr(0, path.size() - mesh.size()) + ".meshbin",
                      MeshBinaryFromText(files[i].text, path)};
        else if (EndsWith(path, clip))
            binary = {path.substr(0, path.size() - clip.size()) + ".animbin",
                      ClipBinaryFromText(files[i].text, path)};
        else
            continue;
        // Growing the vector may move its elements, which leaves `path` dangling, so this has to
        // stay the last step of the pass.
        files.push_back(std::move(binary));
    }
}

}  // namespace

std::filesystem::path BenchLevelFolder(const std::filesystem::path& levelDesigns) {
    std::filesystem::path folder = levelDesigns.lexically_normal();
    // A trailing slash survives normalising as an empty file name. Dropping it makes
    // "designs/levels/" and "designs/levels" both give "designs/bench-levels"; otherwise the first
    // would give "designs/levels/bench-levels".
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder.parent_path() / "bench-levels";
}

std::vector<GeneratedFile> GenerateContent(const std::filesystem::path& levelDesigns) {
    // Read first: a refused design stops the generator before it writes anything.
    std::vector<LevelDesign> designs = LoadLevelDesigns(levelDesigns);
    std::filesystem::path benchFolder = BenchLevelFolder(levelDesigns);
    std::vector<LevelDesign> benchDesigns;
    // The bench folder is optional: without it the bench list stays empty.
    if (std::filesystem::is_directory(benchFolder))
        benchDesigns = LoadLevelDesigns(benchFolder);
    std::vector<GeneratedFile> files{
        {"Meshes/Humanoid.mesh.json", JsonText(HumanoidMeshJson())},
        {"Animations/Idle.anim.json", JsonText(IdleClipJson())},
        {"Players/Fighter.prefab.json", JsonText(FighterPrefabJson())},
        {"Players/PlayerIkTransformTrail.prefab.json", JsonText(PlayerIkTransformTrailJson())},
        {"Sprites/player_ik_ui_normal.png", IkHandleNormalPng()},
        {"Sprites/player_ik_ui_active.png", IkHandleActivePng()},
        {"Sprites/hint_hand.png", HintHandPng()},
        {"Sprites/hint_track.png", HintTrackPng()},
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
        {"Effects/Bloods_Critical.prefab.json", JsonText(BloodsCriticalPrefabJson())},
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
    for (GeneratedFile& level : LevelFiles(designs, benchDesigns))
        files.push_back(std::move(level));
    for (GeneratedFile& prop : PropFiles())
        files.push_back(std::move(prop));
    // Must follow all the loops above, since only meshes and clips already in the list get a
    // binary form.
    AddBinaryForms(files);
    return files;
}

std::vector<GeneratedFile> WriteContent(const std::filesystem::path& contentRoot,
                                        const std::filesystem::path& levelDesigns) {
    // A design error thrown here leaves the content root untouched. A failed write further down
    // does not undo the files saved before it, and files left from earlier runs are not removed.
    std::vector<GeneratedFile> files = GenerateContent(levelDesigns);
    for (const GeneratedFile& file : files) {
        std::filesystem::path target = contentRoot / file.path;
        std::filesystem::create_directories(target.parent_path());
        // Binary mode keeps the PNG and binary bytes free of newline translation.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << file.text;
        // Flushing brings a write error out while it can still be reported, as the destructor
        // would swallow it. A file that failed to open is caught here too, because the stream is
        // already in a failed state.
        if (!out.flush())
            throw std::runtime_error("cannot write " + target.string());
    }
    return files;
}

}  // namespace contentgen
