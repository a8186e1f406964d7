#pragma once

#include <memory>
#include <vector>

#include "engine/core/Serialization.h"
#include "engine/render/RenderQuality.h"

namespace Pelto::HyperCasual {

// The rendering-quality table and limits the system service renders with, set in the scene.
struct ResolutionSettings {
    // Candidate quality settings; the rendered size picks one by its shadow-map resolution.
    std::vector<std::shared_ptr<engine::RenderQuality>> urpAssets;
    // Rendering density of a new installation.
    float defaultUrpDpi = 250.0f;
    // Shortest rendered side, in pixels.
    int minVmin = 480;

    static void DescribeFields(engine::RecordFields<ResolutionSettings>& f) {
        f.Field("urpAssets", &ResolutionSettings::urpAssets)
            .Field("defaultUrpDpi", &ResolutionSettings::defaultUrpDpi)
            .Field("minVmin", &ResolutionSettings::minVmin);
    }
};

}  // namespace Pelto::HyperCasual
