#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// Lets a root canvas be laid out once, for a reference screen, and fit any screen: the canvas
// then measures referenceResolution-sized units, each drawn scaleFactor screen pixels wide.
// matchWidthOrHeight picks what is kept: 0 the width, 1 the height, in between a logarithmic
// blend (so a screen twice as wide and half as tall as the reference keeps scale 1 at 0.5).
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;

    static void DescribeType(TypeBuilder<CanvasScaler>& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    // Screen pixels per canvas unit on a screen of this size (1 for an empty screen).
    float ScaleFactor(Vector2 screenSize) const;

    std::string ContentProblem() const override;
};

}  // namespace engine
