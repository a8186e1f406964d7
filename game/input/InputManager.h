/*
 * Declares a pointer collector whose state is written by event callbacks and read through getters.
 * Each frame, UpdateEvent refreshes the pinch, the game reads, and ManualLateUpdate then clears
 * what lasts one frame.
 */
#pragma once

#include "Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventHandlers.h"

// A general pointer collector. As a ray-caster it answers every query with its own object at
// the very back, so it receives the pointer events that no UI element takes, and turns them
// into a scene hit under the pointer, a click, a drag and a two-finger pinch.
class InputManager : public engine::BaseRaycaster,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    static void DescribeType(TypeBuilder<InputManager>& t) { t.Field("_camera3d", &InputManager::_camera3d); }

    engine::Camera* eventCamera() const override { return _camera3d.get(); }
    // Null when no press is held; the manager's own object when the press hit nothing in the
    // scene.
    GameObject* downObject() const { return _downObject.get(); }
    // Set by a release that counts as a click, and null again after ManualLateUpdate.
    GameObject* clickObject() const { return _clickObject.get(); }
    // True from a press until its release or the start of a drag, whichever comes first.
    bool clickableDown() const { return _clickableDown; }
    bool justDown() const { return _justDown; }
    bool justUp() const { return _justUp; }
    bool drag() const { return _drag; }
    bool pinch() const { return _pinch; }
    // Written on a press and on a release without a drag, not while dragging. After a miss it
    // holds a screen position, so check the hit object before using it as a world point.
    Vector3 hitPoint() const { return _hitPoint; }
    Vector3 downScreenPosition() const { return _downScreenPosition; }
    Vector3 upScreenPosition() const { return _upScreenPosition; }
    // Subtract this from dragScreenPosition to get the movement since the last ManualLateUpdate.
    Vector3 prevDragScreenPosition() const { return _prevDragScreenPosition; }
    Vector3 dragScreenPosition() const { return _dragScreenPosition; }
    // The distance at which the pinch began, not that of the previous frame; read it only while
    // pinch() is true.
    float prevPinchDistance() const { return _prevPinchDistance; }
    float pinchDistance() const { return _pinchDistance; }

    void Initialize(engine::Camera* camera3d);
    void UpdateEvent();
    void ManualLateUpdate();

    void Raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& resultAppendList) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    // A miss is marked by the manager's own object rather than by null.
    struct SceneHit {
        GameObject* object;
        Vector3 point;
    };
    SceneHit SceneRaycast(Vector2 screenPosition) const;

    Ref<engine::Camera> _camera3d;
    Ref<GameObject> _downObject;
    Ref<GameObject> _clickObject;
    bool _clickableDown = false;
    bool _justDown = false;
    bool _justUp = false;
    bool _drag = false;
    bool _pinch = false;
    Vector3 _hitPoint;
    Vector3 _downScreenPosition;
    Vector3 _upScreenPosition;
    Vector3 _prevDragScreenPosition;
    Vector3 _dragScreenPosition;
    float _prevPinchDistance = 0.0f;
    float _pinchDistance = 0.0f;
};
