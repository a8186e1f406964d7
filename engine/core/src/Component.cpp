/*
 * Turns a component's state into lifecycle calls. RefreshLifecycle compares what should hold now
 * with the flags of what was already called and makes just the missing calls, so repeating it is
 * harmless; RunStart follows later, once the scene works through its scheduled starts.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
Scene* Component::scene() const {
    return gameObject_ ? gameObject_->scene() : nullptr;
}
std::string Component::GetName() const {
    return gameObject_ ? gameObject_->GetName() : Object::GetName();
}
void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    RefreshLifecycle();
}

void Component::RefreshLifecycle() {
    Scene* owner = scene();
    bool live = owner && owner->running() && gameObject_->activeInHierarchy() && !destroying_;
    if (live && !awoken_) {
        // Set before Awake runs, so a refresh triggered from inside Awake does not call it again.
        awoken_ = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(this))
            owner->Register(behaviour);
        Awake();
        // Awake may have deactivated or destroyed its own object, so the earlier answer can be out
        // of date.
        live = owner->running() && gameObject_->activeInHierarchy() && !destroying_;
    }
    bool shouldEnable = live && enabled_ && awoken_;
    if (shouldEnable && !enableCalled_) {
        enableCalled_ = true;
        if (!started_)
            owner->ScheduleStart(this);
        OnEnable();
    } else if (!shouldEnable && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
    // Routines end when their object stops being active (not when only the behaviour is disabled).
    if (owner && (!gameObject_->activeInHierarchy() || destroying_))
        if (auto* behaviour = dynamic_cast<Behaviour*>(this))
            behaviour->StopAllCoroutines();
}

void Component::RunStart() {
    // A component disabled before its turn misses this Start, but started_ stays false, so the
    // next enable schedules it again.
    if (started_ || !enableCalled_)
        return;
    started_ = true;
    Start();
}

}  // namespace engine
