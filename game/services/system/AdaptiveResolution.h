#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"

namespace Pelto::HyperCasual {

// The candidate quality assets, in the table's order.
using QualityTable = std::vector<std::shared_ptr<engine::RenderQuality>>;

// What a rendering density and sample count come to on a screen: the scale of the rendering,
// the rendered size, the quality asset that fits it and the log line that reports it.
struct ResolutionChoice {
    float renderScale = 1.0f;
    int width = 0;
    int height = 0;
    // The asset to render with (an index into urpAssets; -1 only when there is none at all).
    int assetIndex = -1;
    // The index the log reports: -1 when no asset's shadow map exceeded the rendered size and
    // the largest one was taken.
    int loggedIndex = -1;
    // The sample count the asset gets: 1, 2 or 4.
    int msaa = 1;
    std::string log;
};

// Chooses how to render a physicalWidth x physicalHeight screen of physicalDpi at dpi, never
// below minVmin pixels on the shorter side and never above the screen's own resolution.
ResolutionChoice ChooseResolution(const QualityTable& urpAssets, int minVmin, int physicalWidth,
                                  int physicalHeight, float physicalDpi, float dpi, int msaa);

// Makes the choice real: the asset's sample count, the screen resolution (full screen), the
// asset's own render scale 1 (the screen resolution already carries the scale), and the asset
// as the active rendering quality.
void ApplyResolution(const QualityTable& urpAssets, const ResolutionChoice& choice);

// The next density and sample count after a level that ran at avgFrameTime milliseconds a
// frame: quality rises by density in 10 % steps up to the screen's own density, then by
// anti-aliasing; it falls by anti-aliasing first, and by density only below 24 frames a second.
struct QualityStep {
    float dpi = 0.0f;
    int msaa = 1;
    std::string log;
    // False for a frame time that measures nothing (no frames, no time): nothing is logged.
    bool measured = true;
    bool changes(float fromDpi, int fromMsaa) const { return dpi != fromDpi || msaa != fromMsaa; }
};
QualityStep NextQualityStep(double avgFrameTime, float urpDpi, int msaa, float screenDpi);

}  // namespace Pelto::HyperCasual
