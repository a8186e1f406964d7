/*
 * Keeps one process-wide pair of paused and focused flags and tells the active scene when either
 * flips. The background and foreground calls are just the two setters in opposite orders.
 */
#include "engine/platform/ApplicationLifecycle.h"

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct LifecycleState {
    bool paused = false;
    bool focused = true;
};

LifecycleState& State() {
    static LifecycleState state;
    return state;
}

}  // namespace

void ApplicationLifecycle::EnterBackground() {
    SetFocused(false);
    SetPaused(true);
}

void ApplicationLifecycle::EnterForeground() {
    SetPaused(false);
    SetFocused(true);
}

void ApplicationLifecycle::SetPaused(bool paused) {
    if (State().paused == paused)
        return;
    // Stored before the scene is told, so a behaviour that asks during the callback already reads
    // the new value. Without an active scene the change is still kept.
    State().paused = paused;
    if (Scene* scene = Scene::active())
        scene->SendApplicationPause(paused);
}

void ApplicationLifecycle::SetFocused(bool focused) {
    if (State().focused == focused)
        return;
    State().focused = focused;
    if (Scene* scene = Scene::active())
        scene->SendApplicationFocus(focused);
}

bool ApplicationLifecycle::paused() {
    return State().paused;
}

bool ApplicationLifecycle::focused() {
    return State().focused;
}

void ApplicationLifecycle::Reset() {
    State() = {};
}

}  // namespace engine
