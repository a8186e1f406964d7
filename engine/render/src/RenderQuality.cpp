/*
 * Keeps one active set of quality settings for the process and turns raw field values into ones
 * the renderer can use, falling back rather than failing.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {
namespace {

std::shared_ptr<RenderQuality>& ActiveQuality() {
    static std::shared_ptr<RenderQuality> quality = std::make_shared<RenderQuality>();
    return quality;
}

}  // namespace

const std::shared_ptr<RenderQuality>& RenderQuality::active() {
    return ActiveQuality();
}

void RenderQuality::SetActive(std::shared_ptr<RenderQuality> quality) {
    // Null restores the defaults, so active() never yields a null pointer.
    ActiveQuality() = quality ? std::move(quality) : std::make_shared<RenderQuality>();
}

int RenderQuality::effectiveSampleCount() const {
    // Other counts, such as 8, mean no multisampling.
    return msaaSampleCount == 2 || msaaSampleCount == 4 ? msaaSampleCount : 1;
}

float RenderQuality::effectiveRenderScale() const {
    // Zero, negative and NaN scales become 1; so does 1.5.
    return renderScale > 0.0f ? std::min(renderScale, 1.0f) : 1.0f;
}

int RenderQuality::effectiveShadowmapResolution() const {
    return std::clamp(mainLightShadowmapResolution, 16, 8192);
}

}  // namespace engine
