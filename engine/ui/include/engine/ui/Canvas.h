#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class Scene;

// A screen-space overlay: its graphics are drawn over the rendered scene, canvases in
// ascending sortingOrder (then in the order they were enabled), and inside a canvas in
// hierarchy order, later siblings on top. A canvas nested in another draws as its own layer.
class Canvas : public Component {
public:
    ~Canvas() override;

    int sortingOrder = 0;

    static void DescribeType(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

    // Enabled canvases on active objects of the scene, in drawing order.
    static std::vector<Canvas*> SortedCanvases(const Scene& scene);
    // The nearest canvas at or above the object (none outside any canvas).
    static Canvas* Of(const GameObject* object);

    bool isRootCanvas() const;
    // The screen, for a root canvas.
    Rect pixelRect() const;
    // Screen pixels per canvas unit: a root canvas with a CanvasScaler fits its reference layout
    // to the screen; otherwise 1.
    float scaleFactor() const;
    // The graphics this canvas draws, bottom first. Graphics of nested canvases are theirs.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Bumped when the canvas is enabled; keeps the draw order stable among equal sort orders.
    unsigned long enableSequence() const { return enableSequence_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned long enableSequence_ = 0;
};

}  // namespace engine
