#pragma once

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"

namespace engine {

// A small scene that draws every way the renderer's passes can draw: a shadow caster under a soft
// shadowing sun, the sky, and an opaque and a transparent surface, untextured and with a texture of
// each wrap and filter the given materials' textures use (each makes its own sampler state). A
// software driver compiles its rasterising code for each such state at its first draw; one frame
// of this scene does that ahead.
class RenderWarmUp {
public:
    explicit RenderWarmUp(const std::vector<std::shared_ptr<Material>>& materials);
    Scene& scene() { return scene_; }

private:
    Scene scene_{"RenderWarmUp"};
};

}  // namespace engine
