#pragma once

#include <memory>

#include "engine/assets/DataAsset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// One rendering-quality setting: the main light's shadow-map size, the anti-aliasing sample
// count and the scale of the rendering below the screen resolution. One of them is active.
class RenderQuality : public DataAsset {
public:
    int mainLightShadowmapResolution = 2048;
    // 1 (off), 2 or 4; anything else renders without anti-aliasing.
    int msaaSampleCount = 1;
    // Rendering size over the screen resolution, in (0, 1].
    float renderScale = 1.0f;

    static void DescribeType(TypeBuilder<RenderQuality>& t) {
        t.Field("mainLightShadowmapResolution", &RenderQuality::mainLightShadowmapResolution)
            .Field("msaaSampleCount", &RenderQuality::msaaSampleCount)
            .Field("renderScale", &RenderQuality::renderScale);
    }

    // The active asset; a default one (2048, 1, 1) when none was set.
    static const std::shared_ptr<RenderQuality>& active();
    static void SetActive(std::shared_ptr<RenderQuality> quality);

    // The values the renderer actually uses: sample count 1, 2 or 4, scale in (0, 1],
    // shadow map 16 to 8192 pixels.
    int effectiveSampleCount() const;
    float effectiveRenderScale() const;
    int effectiveShadowmapResolution() const;
};

}  // namespace engine
