/*
 * Gives each object a unique id and a shared control block, and routes destruction to the scene it
 * belongs to. Destroy queues the object while that scene is running and otherwise destroys it at
 * once.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::atomic<std::int64_t> nextInstanceId{1};
}

Object::Object() : id_(nextInstanceId++), control_(std::make_shared<ObjectControl>()) {
    control_->object = this;
}

Object::~Object() {
    // The control block is shared and can outlive the object; a holder reads null from now on.
    control_->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (!object || object->destroyRequested_)
        return;
    Scene* scene = nullptr;
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        scene = gameObject->scene();
    else if (auto* component = dynamic_cast<Component*>(object))
        scene = component->scene();
    if (scene && scene->running()) {
        // The flag makes a repeated Destroy return early, so the object is queued once.
        object->destroyRequested_ = true;
        scene->QueueDestroy(object);
    } else {
        DestroyImmediate(object);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (!object)
        return;
    Scene* scene = nullptr;
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        scene = gameObject->scene();
    else if (auto* component = dynamic_cast<Component*>(object))
        scene = component->scene();
    // Assets are owned by shared pointers; there is nothing to free for them here.
    if (scene)
        scene->DestroyNow(object);
}

}  // namespace engine
