#include "services/system/AdaptiveResolution.h"

#include <algorithm>
#include <cmath>

#include "curves/NumberText.h"
#include "engine/render/Screen.h"

namespace Pelto::HyperCasual {
namespace {

// The asset for a rendered size whose longer side is longest: the smallest shadow map larger
// than it (the first of equal ones); when none is larger, the largest (the first of equal ones)
// with -1 for the log.
struct AssetPick {
    int index = -1;
    int loggedIndex = -1;
};

AssetPick PickAsset(const QualityTable& urpAssets, float longest) {
    AssetPick pick;
    int largest = -1;
    for (int i = 0; i < static_cast<int>(urpAssets.size()); ++i) {
        const auto& asset = urpAssets[i];
        if (!asset)
            continue;
        int resolution = asset->mainLightShadowmapResolution;
        if (largest < 0 || resolution > urpAssets[largest]->mainLightShadowmapResolution)
            largest = i;
        if (static_cast<float>(resolution) > longest &&
            (pick.index < 0 || resolution < urpAssets[pick.index]->mainLightShadowmapResolution))
            pick.index = i;
    }
    if (pick.index >= 0) {
        pick.loggedIndex = pick.index;
    } else {
        pick.index = largest;
        pick.loggedIndex = -1;
    }
    return pick;
}

int CheckedSampleCount(int msaa) {
    return msaa == 1 || msaa == 2 || msaa == 4 ? msaa : 1;
}

std::string Text(float value) {
    return NumberText::General(value);
}

}  // namespace

ResolutionChoice ChooseResolution(const QualityTable& urpAssets, int minVmin, int physicalWidth,
                                  int physicalHeight, float physicalDpi, float dpi, int msaa) {
    const float w = static_cast<float>(physicalWidth);
    const float h = static_cast<float>(physicalHeight);
    const float diagonal = std::sqrt(w * w + h * h);
    // The screen's diagonal in inches times the density asked for, over its diagonal in pixels.
    float s = diagonal / physicalDpi * dpi / diagonal;
    if (!(s > 0.0f))
        s = 0.0f;  // a broken density renders at the smallest size allowed
    float scaledW = s * w;
    float scaledH = s * h;
    const float minSide = static_cast<float>(minVmin);
    // The scaled sides keep the screen's proportions, so the screen's own sides tell which is
    // shorter (also for a broken density that scaled both to nothing).
    const bool portrait = w < h;
    if (portrait && scaledW < minSide) {
        s = minSide / w;
        scaledW = minSide;
        scaledH = s * h;
    } else if (!portrait && scaledH < minSide) {
        s = minSide / h;
        scaledH = minSide;
        scaledW = s * w;
    }

    ResolutionChoice choice;
    choice.renderScale = std::min(s, 1.0f);
    AssetPick pick = PickAsset(urpAssets, std::max(scaledW, scaledH));
    choice.assetIndex = pick.index;
    choice.loggedIndex = pick.loggedIndex;
    choice.msaa = CheckedSampleCount(msaa);
    choice.width = static_cast<int>(std::ceil(w * choice.renderScale));
    choice.height = static_cast<int>(std::ceil(h * choice.renderScale));
    int shadow = pick.index >= 0 ? urpAssets[pick.index]->mainLightShadowmapResolution : 0;
    choice.log = "SetReso: physicalDpi=" + Text(physicalDpi) + " settingDpi=" + Text(dpi) + " " + Text(w) +
                 "x" + Text(h) + " scale=" + Text(choice.renderScale) + " shadow=" + std::to_string(shadow) +
                 " msaa=" + std::to_string(msaa) + " index=" + std::to_string(pick.loggedIndex);
    return choice;
}

void ApplyResolution(const QualityTable& urpAssets, const ResolutionChoice& choice) {
    std::shared_ptr<engine::RenderQuality> asset =
        choice.assetIndex >= 0 ? urpAssets[choice.assetIndex] : nullptr;
    if (asset)
        asset->msaaSampleCount = choice.msaa;
    engine::Screen::SetResolution(std::max(choice.width, 1), std::max(choice.height, 1), true);
    if (asset) {
        asset->renderScale = 1.0f;
        engine::RenderQuality::SetActive(asset);
    }
}

QualityStep NextQualityStep(double avgFrameTime, float urpDpi, int msaa, float screenDpi) {
    QualityStep step{urpDpi, msaa, {}, true};
    if (!std::isfinite(avgFrameTime) || avgFrameTime <= 0.0) {
        step.measured = false;
        return step;
    }
    const double fps = 1000.0 / avgFrameTime;
    if (fps > 55.0) {
        if (urpDpi >= screenDpi) {
            if (msaa == 1 || msaa == 2)
                step.msaa = msaa * 2;
        } else {
            step.dpi = urpDpi * 1.1f;
        }
    } else if (msaa == 4 || msaa == 2) {
        step.msaa = msaa / 2;
    } else if (fps < 24.0) {
        step.dpi = urpDpi * 0.9f;
    }
    step.log = "TryChangeReso: " + NumberText::Fixed(fps, 2) + " dpi: " + Text(urpDpi) + " -> " +
               Text(step.dpi) + " msaa: " + std::to_string(msaa) + " -> " + std::to_string(step.msaa);
    return step;
}

}  // namespace Pelto::HyperCasual
