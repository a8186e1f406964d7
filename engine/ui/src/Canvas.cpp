/*
 * Decides which canvases of a scene are drawn, in what order, and which graphics belong to each.
 * Enabled canvases sit in one process-wide list, stamped with a growing sequence number that
 * settles ties between equal sorting orders. Each canvas then walks its own subtree for graphics,
 * and both drawing order and hit testing rest on that walk.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

unsigned long NextEnableSequence() {
    static unsigned long sequence = 0;
    return ++sequence;
}

void CollectGraphics(const GameObject& object, const Canvas& owner, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy())
        return;
    // An enabled nested canvas owns its whole subtree, so the walk stops there and no graphic is
    // collected twice. A disabled one does not, and its graphics fall to the outer canvas.
    if (auto* nested = object.GetComponent<Canvas>(); nested && nested != &owner && nested->enabled())
        return;
    // An object's graphics go in before its children's, so children are drawn over their parent.
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->isActiveAndEnabled())
            out.push_back(graphic);
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        CollectGraphics(*transform->GetChild(i)->gameObject(), owner, out);
}

}  // namespace

Canvas::~Canvas() {
    std::erase(EnabledCanvases(), this);
}

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    if (!GetComponent<GraphicRaycaster>())
        gameObject()->AddComponent<GraphicRaycaster>();
}

void Canvas::OnEnable() {
    // Enabling again takes a new number, which moves the canvas above others of equal
    // sortingOrder.
    enableSequence_ = NextEnableSequence();
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

std::vector<Canvas*> Canvas::SortedCanvases(const Scene& scene) {
    std::vector<Canvas*> found;
    for (Canvas* canvas : EnabledCanvases())
        if (canvas->scene() == &scene && canvas->isActiveAndEnabled())
            found.push_back(canvas);
    // Back to front: orders 0, 0 and -1 with sequences 3, 1 and 5 come out as sequences 5, 1, 3.
    std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->enableSequence() < b->enableSequence();
    });
    return found;
}

Canvas* Canvas::Of(const GameObject* object) {
    for (Transform* at = object ? object->transform() : nullptr; at; at = at->parent())
        if (auto* canvas = at->GetComponent<Canvas>(); canvas && canvas->enabled())
            return canvas;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    // The search begins at the parent, as Of would otherwise find this canvas itself.
    Transform* parent = transform()->parent();
    return !parent || !Of(parent->gameObject());
}

Rect Canvas::pixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    // A nested canvas answers 1 even if it has a scaler.
    if (!scaler || !isRootCanvas())
        return 1.0f;
    return scaler->ScaleFactor(pixelRect().size());
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    CollectGraphics(*gameObject(), *this, graphics);
    return graphics;
}

}  // namespace engine
