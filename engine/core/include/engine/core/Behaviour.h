#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Collider;
struct Collision;

// Handle of a routine started on a behaviour, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A component with per-frame calls. Physics delivers trigger and collision events to every
// behaviour of the collider's object.
class Behaviour : public Component {
public:
    // Runs the routine on the engine's scheduler: its first step happens now, later steps once
    // per frame after the updates. Stops when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    // The application went to the background (true) or came back (false); see Scene::SendApplicationPause.
    virtual void OnApplicationPause(bool) {}
    // The application lost (false) or regained (true) the input focus.
    virtual void OnApplicationFocus(bool) {}

    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
};

}  // namespace engine
