#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Behaviour;

// Owns game objects. A running scene gives its components their lifecycle calls and its
// behaviours their per-frame calls; a scene that is not running holds templates (prefabs)
// whose components stay asleep.
class Scene {
public:
    explicit Scene(std::string name, bool running = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that new objects go to when none is named.
    static Scene* active();
    static void SetActive(Scene* scene);

    const std::string& name() const { return name_; }
    bool running() const { return running_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }
    RoutineScheduler& routines() { return routines_; }

    // Per-frame phases, called by the frame loop in order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Tells every active behaviour that the application was paused or resumed, or lost or regained
    // the focus (the platform calls these when the window or the phone's system says so).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Removes everything Destroy asked for during the frame.
    void FlushDestroyQueue();
    // Destroys every object now (scene unload, tests).
    void Clear();
    // Calls `release` once the scene is destroyed, after its objects: facilities that keep state
    // per scene (such as its physics world) let go of it here.
    void WhenDestroyed(std::function<void()> release);

    // Internal to the object model.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void Register(Behaviour* behaviour);
    void ScheduleStart(Component* component);
    void QueueDestroy(Object* object);
    void DestroyNow(Object* object);
    // Moves an object tree from its scene into this one (parenting across scenes).
    void TakeSubtree(GameObject* root);

private:
    template <typename Call>
    void ForEachLiveBehaviour(Call&& call);
    void DestroyGameObjectNow(GameObject* object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    bool running_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Behaviour>> behaviours_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> destroyQueue_;
    RoutineScheduler routines_;
    std::vector<std::function<void()>> whenDestroyed_;
};

}  // namespace engine
