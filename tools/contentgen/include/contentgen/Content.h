#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "contentgen/JsonText.h"

namespace contentgen {

// One generated file: its path inside content/ and its whole text (the bytes, for a picture).
struct GeneratedFile {
    std::string path;
    std::string text;
};

// Each piece of built content, as the engine's loaders read it.
Json HumanoidMeshJson();
Json IdleClipJson();
Json FighterPrefabJson();
// The trail template the fighter's dragged targets leave behind.
Json PlayerIkTransformTrailJson();
// The handle pictures as PNG files: idle and held.
std::string IkHandleNormalPng();
std::string IkHandleActivePng();
// The hint arrow's pictures: the dragging hand and the track it drags along.
std::string HintHandPng();
std::string HintTrackPng();
Json GruntPrefabJson();
struct LevelDesign;
Json LevelPrefabJson(const LevelDesign& design);
Json LevelTimelineJson(const LevelDesign& design);
// Every level's files (template, timeline, ground material) and the level list naming them; the
// bench levels' files too, which the list leaves out.
std::vector<GeneratedFile> LevelFiles(const std::vector<LevelDesign>& designs,
                                      const std::vector<LevelDesign>& benchDesigns = {});
// The bench levels' design files sit in bench-levels/ beside the levels' folder: levels that
// benchmarks load by name and players never meet. None when there is no such folder.
std::filesystem::path BenchLevelFolder(const std::filesystem::path& levelDesigns);
// The main scene: camera, services and the game manager with its managers.
Json MainSceneJson();
// The UI manager's object with the level screens' canvas; managerPath is where the object sits
// in the scene, for the references into its canvas.
Json LevelScreensJson(const std::string& managerPath);
// The ad service (with the emergency next button's canvas) and the ad wrapper, placed under the
// services object at servicesPath in the scene.
Json AdServicesJson(const std::string& servicesPath);
// The first-start privacy-consent dialog "Prefabs/GdprDialog".
Json GdprDialogPrefabJson();
// The pictures of the level screens (PNG).
std::vector<GeneratedFile> LevelScreenSprites();

// The enemies and what they load by path.
Json StrikerPrefabJson();
Json ShieldBearerPrefabJson();
Json EnemyGearMeshJson();
Json EnemyGuardClipJson();
Json EnemyStepInClipJson();
Json EnemyPunchClipJson();
Json EnemyKickClipJson();
Json EnemyShieldRaiseClipJson();
// kind: "xbot@black" (the gear), "Shield" or "EnemyAttackTrail".
Json EnemyMaterialJson(const std::string& kind);
std::string AttackTrailPng();
std::string WeakPointPng();
Json EnemyCanvasPrefabJson();
Json EnemyAttackColliderPrefabJson();
Json BloodsRedPrefabJson();
Json BloodsCriticalPrefabJson();
Json SparksHitPrefabJson();

// The debug manager's object with its panel; managerPath is where the object sits in the scene.
Json DebugManagerJson(const std::string& managerPath);

// The services' debug menu ("Pelto/Prefabs/DebugMenu") and frame-rate view ("Pelto/Prefabs/FpsView").
Json DebugMenuPrefabJson();
Json FpsViewPrefabJson();

// The system service's rendering-quality table: the assets' paths (without extension), in the
// table's order, and the assets.
std::vector<std::string> RenderQualityPaths();
std::vector<GeneratedFile> RenderQualityAssets();

// Every file the generator owns, in a fixed order; the levels come from the design files in
// levelDesigns. Throws std::runtime_error naming each design file and field it refuses.
std::vector<GeneratedFile> GenerateContent(const std::filesystem::path& levelDesigns);
// Writes them below contentRoot, creating folders, and returns them; throws std::runtime_error
// naming a file it cannot write, and writes nothing when a design file is refused.
std::vector<GeneratedFile> WriteContent(const std::filesystem::path& contentRoot,
                                        const std::filesystem::path& levelDesigns);

}  // namespace contentgen
