#pragma once

#include "contentgen/JsonText.h"
#include "contentgen/MeshBuilder.h"

namespace contentgen {

// A mesh file skinned to the shared humanoid skeleton: every vertex follows the one bone its solid
// was added for, with the skeleton's T-pose bind poses.
Json RigidSkinMeshJson(const MeshBuilder& mesh);

}  // namespace contentgen
