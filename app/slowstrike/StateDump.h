#pragma once

#include <string>

namespace engine {
class Scene;
}

// Writes every object of the scene, depth first, with its activity and exact world placement
// (floats as hex, so two runs compare byte for byte), to a text file. Two runs that played the
// same frames the same way leave the same file, whatever they drew.
void DumpSceneState(const engine::Scene& scene, const std::string& path);
