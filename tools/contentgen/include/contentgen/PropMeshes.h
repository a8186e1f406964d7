#pragma once

#include <string>
#include <utility>
#include <vector>

#include "contentgen/Content.h"

namespace contentgen {

// The scenery a level design may place: each kind a generated mesh in its own material.
const std::vector<std::pair<std::string, std::string>>& PropKinds();
std::string PropMeshPath(const std::string& kind);
std::string PropMaterialPath(const std::string& kind);
// Every kind's mesh and material files.
std::vector<GeneratedFile> PropFiles();

}  // namespace contentgen
