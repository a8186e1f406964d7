/*
 * Collects pointer events into state that the game polls. Raycast offers this object as a hit, and
 * a press or release then casts a ray into the 3D scene to find what lies under the pointer. A
 * click needs both to hit the same object with no drag begun in between. ManualLateUpdate ends the
 * one-frame state, so it has to run after the readers.
 */
#include "input/InputManager.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"

namespace {

constexpr float kLargestFloat = std::numeric_limits<float>::max();
// Behind every canvas, whatever its order.
constexpr int kBackmostSortingOrder = -32767;

Vector3 OnScreen(Vector2 position) {
    return {position.x, position.y, 0.0f};
}

}  // namespace

// Drops a press, drag or pinch in progress; with _clickableDown false, its later release cannot
// become a click.
void InputManager::Initialize(engine::Camera* camera3d) {
    _camera3d = camera3d;
    _clickableDown = _justDown = _justUp = _drag = _pinch = false;
    _downObject = nullptr;
    _clickObject = nullptr;
    _hitPoint = _prevDragScreenPosition = _dragScreenPosition = Vector3::zero();
    _prevPinchDistance = _pinchDistance = 0.0f;
}

void InputManager::Raycast(const engine::PointerEventData& eventData,
                           std::vector<engine::RaycastResult>& resultAppendList) {
    if (!_camera3d)
        return;
    engine::RaycastResult result;
    result.gameObject = gameObject();
    result.module = this;
    result.distance = kLargestFloat;
    result.index = static_cast<float>(resultAppendList.size());
    result.depth = 0;
    result.sortingLayer = 0;
    result.sortingOrder = kBackmostSortingOrder;
    result.worldPosition = {0.0f, -kLargestFloat, 0.0f};
    result.worldNormal = {0.0f, 1.0f, 0.0f};
    result.screenPosition = eventData.position;
    resultAppendList.push_back(result);
}

// A miss returns this manager's own object, so pressing and releasing over empty space counts as a
// click on the manager. The point is in world space on a hit but in screen space on a miss.
InputManager::SceneHit InputManager::SceneRaycast(Vector2 screenPosition) const {
    // The camera may go away between a press and its release; the release then hits nothing.
    if (!_camera3d)
        return {gameObject(), OnScreen(screenPosition)};
    Ray ray = _camera3d->ScreenPointToRay(OnScreen(screenPosition));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit) && hit.collider)
        return {hit.collider->gameObject(), hit.point};
    return {gameObject(), OnScreen(screenPosition)};
}

void InputManager::OnPointerDown(engine::PointerEventData& eventData) {
    SceneHit hit = SceneRaycast(eventData.position);
    _justDown = true;
    _hitPoint = hit.point;
    _downObject = hit.object;
    _clickableDown = true;
    _downScreenPosition = OnScreen(eventData.position);
}

void InputManager::OnPointerUp(engine::PointerEventData& eventData) {
    // After a drag this is false, so the release leaves _hitPoint as the press set it.
    if (_clickableDown) {
        SceneHit hit = SceneRaycast(eventData.position);
        _hitPoint = hit.point;
        if (hit.object == _downObject.get())
            _clickObject = _downObject;
    }
    _justUp = true;
    _downObject = nullptr;
    _clickableDown = false;
    _upScreenPosition = OnScreen(eventData.position);
}

void InputManager::OnBeginDrag(engine::PointerEventData& eventData) {
    _drag = true;
    // A drag is never a click.
    _clickableDown = false;
    // Both start equal, so a new drag does not jump from where the last one ended.
    _prevDragScreenPosition = _dragScreenPosition = OnScreen(eventData.position);
}

void InputManager::OnDrag(engine::PointerEventData& eventData) {
    // Only the current position moves here. If the previous one is at x 100 and events arrive at
    // 104 and 110 in one frame, readers see a movement of 10.
    _dragScreenPosition = OnScreen(eventData.position);
}

void InputManager::OnEndDrag(engine::PointerEventData& eventData) {
    _drag = false;
    _dragScreenPosition = OnScreen(eventData.position);
}

void InputManager::UpdateEvent() {
    if (engine::Input::touchCount() < 2) {
        _pinch = false;
        return;
    }
    _pinchDistance =
        Vector2::Distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
    // The pinch is measured against the distance at which it began.
    if (!_pinch)
        _prevPinchDistance = _pinchDistance;
    // Set after the test above, so the starting distance is stored once: a pinch begun at 200 and
    // now at 300 still has 200 as its previous distance.
    _pinch = true;
}

void InputManager::ManualLateUpdate() {
    _clickObject = nullptr;
    _justDown = false;
    _justUp = false;
    // Catches up once per frame, so a pointer held still reads as no movement.
    _prevDragScreenPosition = _dragScreenPosition;
}
