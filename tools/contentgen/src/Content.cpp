#include <fstream>
#include <stdexcept>

#include "contentgen/Content.h"

namespace contentgen {

std::vector<GeneratedFile> GenerateContent() {
    return {
        {"Meshes/Humanoid.mesh.json", JsonText(HumanoidMeshJson())},
        {"Animations/Idle.anim.json", JsonText(IdleClipJson())},
        {"Players/Fighter.prefab.json", JsonText(FighterPrefabJson())},
        {"Enemies/Grunt.prefab.json", JsonText(GruntPrefabJson())},
        {"Levels/Level01/Level.prefab.json", JsonText(Level01PrefabJson())},
        {"Levels/Level01/Timeline.timeline.json", JsonText(Level01TimelineJson())},
    };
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
