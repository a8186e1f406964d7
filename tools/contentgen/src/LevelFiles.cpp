// Each level's files and the level list, which names them in the order they are played; bench
// levels' files beside them, in no list.
#include "contentgen/Content.h"
#include "contentgen/LevelLayout.h"

namespace contentgen {
namespace {

// Rounding writes a channel such as 0.55f as 0.55. The fourth number is the alpha, fully opaque.
Json GroundMaterialJson(const LevelDesign& design) {
    const engine::Vector3& c = design.groundColor;
    return {{"color", {Round(c.x), Round(c.y), Round(c.z), 1.0}}, {"shader", "Lit"}};
}

Json LevelListJson(const std::vector<LevelDesign>& designs) {
    Json names = Json::array();
    for (const LevelDesign& design : designs)
        names.push_back(design.name);
    return {{"type", "LevelList"}, {"fields", {{"names", names}}}};
}

void AddLevelFiles(const LevelDesign& design, std::vector<GeneratedFile>& files) {
    std::string folder = "Levels/" + design.name + "/";
    files.push_back({folder + "Level.prefab.json", JsonText(LevelPrefabJson(design))});
    files.push_back({folder + "Timeline.timeline.json", JsonText(LevelTimelineJson(design))});
    files.push_back(
        {"Materials/" + design.groundMaterial + ".mat.json", JsonText(GroundMaterialJson(design))});
}

}  // namespace

std::vector<GeneratedFile> LevelFiles(const std::vector<LevelDesign>& designs,
                                      const std::vector<LevelDesign>& benchDesigns) {
    std::vector<GeneratedFile> files;
    for (const LevelDesign& design : designs)
        AddLevelFiles(design, files);
    // Bench levels are loaded by name (frame_bench --level ...), never played from the list.
    for (const LevelDesign& design : benchDesigns)
        AddLevelFiles(design, files);
    files.push_back({"Levels/LevelList.asset.json", JsonText(LevelListJson(designs))});
    return files;
}

}  // namespace contentgen
