#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// The meshes and materials the resource loaders made since a renderer last asked, so that it can
// put them (and the materials' textures) on the GPU before a frame draws them. Main thread only,
// as those loaders are.
class LoadedRenderAssets {
public:
    struct Taken {
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<std::shared_ptr<Material>> materials;
    };
    static void Add(const std::shared_ptr<Mesh>& mesh);
    static void Add(const std::shared_ptr<Material>& material);
    // What was added and is still alive; the list starts again empty.
    static Taken Take();
};

}  // namespace engine
