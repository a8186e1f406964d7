/*
 * Turns the screen size and a reference resolution into one scale factor for a canvas, and reports
 * settings that make no sense.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    // Keeps zero out of the divisions and the logarithms below; an unusable size means no scaling.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    float widthRatio = screenSize.x / referenceResolution.x;
    float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending logarithms lets doubling and halving cancel out: ratios 2 and 0.5 at match 0.5 give
    // logs 1 and -1, their middle 0, and a factor of 1, where a plain average would give 1.25.
    float match = Mathf::Clamp01(matchWidthOrHeight);
    float widthLog = std::log2(widthRatio), heightLog = std::log2(heightRatio);
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

std::string CanvasScaler::ContentProblem() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return "referenceResolution (" + std::to_string(referenceResolution.x) + ", " +
               std::to_string(referenceResolution.y) + ") must be positive";
    // ScaleFactor clamps such a value and carries on.
    if (matchWidthOrHeight < 0.0f || matchWidthOrHeight > 1.0f)
        return "matchWidthOrHeight " + std::to_string(matchWidthOrHeight) + " must be between 0 and 1";
    return {};
}

}  // namespace engine
