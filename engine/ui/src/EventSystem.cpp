/*
 * Turns queued pointer inputs into down, drag, up and click calls on the UI elements under the
 * pointer. Process hands each input to Handle, which updates that pointer's stored data, raycasts
 * at the new position and then calls Press, DragStep or Release. The stored data lives on between
 * inputs, so a press can be matched with its later drag and release. Handlers receive that same
 * data object, which makes the order of field updates and calls matter.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/BaseRaycaster.h"

namespace engine {
namespace {

EventSystem*& CurrentEventSystem() {
    static EventSystem* current = nullptr;
    return current;
}

// Whether a is above b.
bool TopmostFirst(const RaycastResult& a, const RaycastResult& b) {
    // Module priorities can differ only between two raycasters, so hits from the same one skip
    // straight to the later keys.
    if (a.module != b.module) {
        if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
            return a.module->sortOrderPriority() > b.module->sortOrderPriority();
        if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
            return a.module->renderOrderPriority() > b.module->renderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer)
        return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder)
        return a.sortingOrder > b.sortingOrder;
    // Depth counts positions within one raycaster's own list, so it says nothing about hits from
    // different raycasters.
    if (a.depth != b.depth && a.module == b.module)
        return a.depth > b.depth;
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.index < b.index;
}

GameObject* HitObject(const PointerEventData& data) {
    return data.pointerCurrentRaycast.gameObject.get();
}

}  // namespace

using namespace ui_events;

EventSystem::EventSystem() {
    // The newest event system becomes the current one.
    CurrentEventSystem() = this;
}

EventSystem::~EventSystem() {
    // Only the current system clears the pointer, so destroying an older one leaves a newer one in
    // place.
    if (CurrentEventSystem() == this)
        CurrentEventSystem() = nullptr;
}

EventSystem* EventSystem::current() {
    return CurrentEventSystem();
}

void EventSystem::Enqueue(const PointerInput& input) {
    queue_.push_back(input);
}

void EventSystem::Process(Scene& scene) {
    std::vector<PointerInput> inputs;
    // Taking the queue first means inputs enqueued by a handler wait for the next Process and
    // cannot disturb this loop.
    inputs.swap(queue_);
    for (const PointerInput& input : inputs)
        Handle(scene, input);
}

void EventSystem::RaycastAll(Scene& scene, const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::ActiveRaycasters(scene))
        raycaster->Raycast(eventData, results);
    // Invalid hits go before the sort, so none can end up in front as the pointer's target.
    std::erase_if(results, [](const RaycastResult& hit) { return !hit.isValid(); });
    std::stable_sort(results.begin(), results.end(), TopmostFirst);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto found = pointers_.find(pointerId);
    return found == pointers_.end() ? nullptr : &found->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = pointer(pointerId);
    return data && data->pointerCurrentRaycast.isValid();
}

void EventSystem::Handle(Scene& scene, const PointerInput& input) {
    auto [entry, isNew] = pointers_.try_emplace(input.pointerId);
    PointerEventData& data = entry->second;
    data.pointerId = input.pointerId;
    // Must come before position is overwritten: from (10, 10) to (13, 14) the delta is (3, 4). A
    // pointer seen for the first time has no earlier position, so its delta is zero.
    data.delta = isNew ? Vector2::zero() : input.position - data.position;
    data.position = input.position;
    bool wasPressed = data.pressed;
    // A move keeps the pressed state it finds, so hovering stays unpressed; an up always ends it.
    data.pressed =
        input.kind == PointerInput::Kind::Down || (input.kind == PointerInput::Kind::Move && wasPressed);
    data.used = false;

    std::vector<RaycastResult> hits;
    RaycastAll(scene, data, hits);
    // Set for every kind of input, since Press and Release look up their targets here and
    // IsPointerOverGameObject reads it between inputs.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();

    switch (input.kind) {
        case PointerInput::Kind::Down:
            if (wasPressed)
                Release(data);  // a lost release: end the old press before the new one
            Press(data);
            break;
        case PointerInput::Kind::Move:
            if (wasPressed)
                DragStep(data);
            break;
        case PointerInput::Kind::Up:
            if (wasPressed)
                Release(data);
            break;
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* over = HitObject(data);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An element that only clicks takes the press too, so that its click can follow.
    if (!pressed)
        pressed = GetEventHandler<IPointerClickHandler>(over);
    // Assigned after the down handlers have run, so they do not yet see the new press in the data.
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // The drag target is fixed at the press and keeps receiving the drag after the pointer leaves
    // it.
    data.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::DragStep(PointerEventData& data) {
    GameObject* dragTarget = data.pointerDrag.get();
    if (!dragTarget || data.delta.sqrMagnitude() == 0.0f)
        return;
    if (!data.dragging) {
        float moved = (data.position - data.pressPosition).sqrMagnitude();
        // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 against
        // 100 and starts the drag. Distance is taken from the press position, so slow small moves
        // add up.
        if (moved < pixelDragThreshold * pixelDragThreshold)
            return;
        Execute<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag is never a click.
        data.eligibleForClick = false;
        // A press target other than the drag target gets its up now and is forgotten, so Release
        // does not send a second one. When both are the same object, its up waits for the release.
        if (data.pointerPress.get() != dragTarget) {
            Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data) {
    GameObject* pressed = data.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(HitObject(data));
    // A click needs the pointer to come up over the same click handler that took the press, with
    // no drag begun in between.
    if (pressed && pressed == clickTarget && data.eligibleForClick) {
        ++data.clickCount;
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The end of the drag comes after up and click; its handlers find the press fields cleared but
    // pointerDrag and dragging still set.
    if (data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
}

}  // namespace engine
