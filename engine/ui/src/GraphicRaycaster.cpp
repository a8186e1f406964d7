/*
 * Finds the graphics of its canvas under the pointer, using the same list and order in which they
 * are drawn. The priorities it reports let the event system rank hits from different canvases.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& resultAppendList) {
    Canvas* owner = canvas();
    if (!owner || !owner->isActiveAndEnabled())
        return;
    std::vector<Graphic*> graphics = owner->GraphicsInDrawOrder();
    // Topmost first: the last drawn graphic is on top.
    for (int depth = static_cast<int>(graphics.size()) - 1; depth >= 0; --depth) {
        Graphic* graphic = graphics[static_cast<size_t>(depth)];
        // Graphics that are no raycast target are skipped, so the pointer reaches whatever lies
        // beneath them.
        if (!graphic->raycastTarget || !graphic->rectTransform())
            continue;
        if (!graphic->rectTransform()->screenRect().Contains(eventData.position))
            continue;
        RaycastResult hit;
        hit.gameObject = graphic->gameObject();
        hit.module = this;
        hit.distance = 0.0f;
        // Counts on from hits other raycasters have already appended, so it stays unique across
        // the list.
        hit.index = static_cast<float>(resultAppendList.size());
        // The position in draw order: of three graphics the last drawn has depth 2 and wins.
        hit.depth = depth;
        hit.sortingOrder = owner->sortingOrder;
        hit.worldPosition = {eventData.position.x, eventData.position.y, 0.0f};
        hit.worldNormal = {0.0f, 0.0f, -1.0f};
        hit.screenPosition = eventData.position;
        resultAppendList.push_back(hit);
    }
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* owner = canvas();
    return owner ? owner->sortingOrder : INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* owner = canvas();
    // Between canvases of equal sortingOrder the one enabled later wins, which agrees with the
    // order in SortedCanvases.
    return owner ? static_cast<int>(owner->enableSequence()) : INT_MIN;
}

}  // namespace engine
