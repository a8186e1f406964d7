/*
 * Passes routine calls on to the scheduler of the behaviour's scene; with no scene, stopping does
 * nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Scene.h"

namespace engine {

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Scene* owner = scene();
    // Nothing steps routines for a sleeping template, so the caller gets an empty handle.
    if (!owner || !owner->running())
        return {};
    return {owner->routines().Start(this, std::move(routine))};
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (Scene* owner = scene())
        owner->routines().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() {
    if (Scene* owner = scene())
        owner->routines().StopAll(this);
}

}  // namespace engine
