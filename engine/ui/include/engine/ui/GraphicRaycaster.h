#pragma once

#include "engine/ui/BaseRaycaster.h"

namespace engine {

class Canvas;

// The canvas's own ray-caster: hits every raycast-target graphic of the canvas whose screen
// rectangle holds the pointer, the topmost (last drawn) first. A canvas adds one when it has none.
class GraphicRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;

private:
    Canvas* canvas() const;
};

}  // namespace engine
