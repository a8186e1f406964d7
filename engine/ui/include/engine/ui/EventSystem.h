#pragma once

#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Scene;

// What the platform reports about a pointer, in the order it happened.
struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    int pointerId = -1;
    Vector2 position;  // screen pixels from the bottom-left corner
};

// Turns pointer input into pointer events on UI elements and game components: down, up and
// click go to the topmost element under the pointer (as the ray-casters see it); a press that
// moves past pixelDragThreshold starts a drag on the nearest drag handler, and once it drags it
// can no longer click.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently created event system still alive.
    static EventSystem* current();

    float pixelDragThreshold = 10.0f;

    // Queues input for the next Process.
    void Enqueue(const PointerInput& input);
    // Delivers the queued input in order, asking the scene's ray-casters for each event.
    void Process(Scene& scene);

    // Every enabled ray-caster's hits under the pointer, topmost first.
    void RaycastAll(Scene& scene, const PointerEventData& eventData,
                    std::vector<RaycastResult>& results) const;
    // The tracked state of a pointer; none before its first input.
    const PointerEventData* pointer(int pointerId) const;
    // Whether the pointer's last ray cast hit anything.
    bool IsPointerOverGameObject(int pointerId = -1) const;

private:
    void Handle(Scene& scene, const PointerInput& input);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data);
    void DragStep(PointerEventData& data);

    std::vector<PointerInput> queue_;
    std::map<int, PointerEventData> pointers_;
};

// Routing helpers, also for game code that forwards events.
namespace ui_events {

// The object itself or its nearest parent with an enabled component handling H; none otherwise.
template <typename H>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* at = object; at;
         at = at->transform()->parent() ? at->transform()->parent()->gameObject() : nullptr)
        for (auto& component : at->components())
            if (dynamic_cast<H*>(component.get()) && component->isActiveAndEnabled())
                return at;
    return nullptr;
}

// Calls every enabled handler of H on the object; returns whether there was one.
template <typename H, typename Call>
bool Execute(GameObject* object, Call&& call) {
    if (!object)
        return false;
    std::vector<Ref<Component>> targets;
    for (auto& component : object->components())
        if (dynamic_cast<H*>(component.get()) && component->isActiveAndEnabled())
            targets.emplace_back(component.get());
    for (auto& target : targets)
        if (Component* component = target.get(); component && component->isActiveAndEnabled())
            call(*dynamic_cast<H*>(component));
    return !targets.empty();
}

// Execute on the nearest object up the parent chain that handles H; returns that object.
template <typename H, typename Call>
GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
    GameObject* handler = GetEventHandler<H>(object);
    Execute<H>(handler, call);
    return handler;
}

}  // namespace ui_events

}  // namespace engine
