#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// How the reference screen is fitted to the real one.
enum class ScreenMatchMode {
    // Keep the width (matchWidthOrHeight 0), the height (1) or a logarithmic blend in between
    // (so a screen twice as wide and half as tall as the reference keeps scale 1 at 0.5).
    MatchWidthOrHeight,
    // The whole reference fits inside the screen; the screen adds room on one side.
    Expand,
    // The reference covers the screen; one side of it runs past the edges.
    Shrink
};

// Lets a root canvas be laid out once, for a reference screen, and fit any screen: the canvas
// then measures referenceResolution-sized units, each drawn scaleFactor screen pixels wide.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    static void DescribeType(TypeBuilder<CanvasScaler>& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    // Screen pixels per canvas unit on a screen of this size (1 for an empty screen).
    float ScaleFactor(Vector2 screenSize) const;

    std::string ContentProblem() const override;
};

}  // namespace engine
