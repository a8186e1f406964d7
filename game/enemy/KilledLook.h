#pragma once

#include "Engine.h"

// The look of a killed enemy: the "Materials/EnemyKilled" material on its skinned and plain meshes.
// Skinned parts drawn in a material whose name contains "xbot@black" keep it (the dark joints of
// the body read better unchanged); plain meshes always take the killed material.
class KilledLook {
public:
    static constexpr const char* kMaterialPath = "Materials/EnemyKilled";
    static constexpr const char* kKeptMaterial = "xbot@black";

    // Every active renderer of both kinds on the object or below. Throws naming the path when
    // the material is missing.
    static void Apply(GameObject& enemy);
};
