/*
 * Owns game objects, drives the behaviour callbacks of each frame and carries out destruction.
 * Behaviours, pending starts and queued destructions are held as Refs that are tested before use,
 * so entries whose object has gone are skipped. Pending starts run ahead of the updates, and
 * queued destruction waits for FlushDestroyQueue. Teardown goes in a fixed order: lifecycle
 * refresh, OnDestroy, then freeing.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include <malloc.h>

#include "engine/core/Behaviour.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

Scene*& ActiveScene() {
    static Scene* scene = nullptr;
    return scene;
}

// A frame that destroys this many objects at once is a level or a screen going away.
constexpr std::size_t kLargeTeardown = 100;

// The allocator keeps freed pages inside the heap for later use; after a large teardown most of
// them stay free, so they go back to the system. Otherwise a long session would hold, page by
// page, the high-water mark of every level it has played, as the heap's free space shifts.
void ReturnFreePages() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Lists a parent before its children: A with children B and C, where B holds D, gives A, B, D, C.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectSubtree(t->GetChild(i)->gameObject(), out);
}

// One behaviour call; an exception escaping it is logged and the frame goes on.
template <typename Call>
void Guarded(Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}  // namespace

Scene::Scene(std::string name, bool running) : name_(std::move(name)), running_(running) {
    // Only a running scene claims the empty slot, so the staging scene used by Instantiate does
    // not become active by being constructed.
    if (running_ && !ActiveScene())
        ActiveScene() = this;
}

Scene::~Scene() {
    // The objects go first, while this scene can still be the active one; the release callbacks
    // run after they are gone.
    Clear();
    if (ActiveScene() == this)
        ActiveScene() = nullptr;
    for (auto& release : whenDestroyed_)
        release();
}

void Scene::WhenDestroyed(std::function<void()> release) {
    whenDestroyed_.push_back(std::move(release));
}

Scene* Scene::active() {
    return ActiveScene();
}
void Scene::SetActive(Scene* scene) {
    ActiveScene() = scene;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& object : objects_)
        if (!object->transform()->parent())
            roots.push_back(object.get());
    return roots;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    return raw;
}

void Scene::Register(Behaviour* behaviour) {
    behaviours_.emplace_back(behaviour);
}
void Scene::ScheduleStart(Component* component) {
    pendingStarts_.emplace_back(component);
}
void Scene::QueueDestroy(Object* object) {
    destroyQueue_.emplace_back(object);
}

// Gives up ownership but leaves the object's scene_ as it was, so the taker has to set it. Returns
// null if this scene does not own the object.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == object; });
    if (it == objects_.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::TakeSubtree(GameObject* root) {
    Scene* from = root->scene();
    if (from == this)
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Moving parents first keeps them ahead of their children in objects_, the order that teardown
    // reverses.
    for (GameObject* object : subtree) {
        std::unique_ptr<GameObject> owned = from ? from->Release(object) : nullptr;
        if (owned)
            Adopt(std::move(owned));
        object->scene_ = this;
    }
}

template <typename Call>
void Scene::ForEachLiveBehaviour(Call&& call) {
    std::erase_if(behaviours_, [](const Ref<Behaviour>& b) { return !b; });
    // Behaviours added during this pass wait for the next frame.
    size_t count = behaviours_.size();
    // An index survives growth of behaviours_ when a call registers more, and the Ref is read
    // afresh each time because an earlier call may have destroyed that behaviour.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours_[i].get();
        // Fixed steps come before RunStarts in a frame, so without the started_ test a new
        // behaviour could get FixedUpdate ahead of its start.
        if (behaviour && behaviour->isActiveAndEnabled() && behaviour->started_)
            Guarded([&] { call(behaviour); });
    }
}

void Scene::RunStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> starting;
        // Swapping empties the list first: starts scheduled by a start land in the fresh list and
        // run in the next round, still before this frame's Update calls.
        starting.swap(pendingStarts_);
        for (auto& component : starting)
            if (component)
                Guarded([&] { component->RunStart(); });
    }
}

void Scene::RunFixedUpdate() {
    ForEachLiveBehaviour([](Behaviour* b) { b->FixedUpdate(); });
}

void Scene::RunUpdate() {
    RunStarts();
    ForEachLiveBehaviour([](Behaviour* b) { b->Update(); });
}

void Scene::RunLateUpdate() {
    ForEachLiveBehaviour([](Behaviour* b) { b->LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
    ForEachLiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Scene::SendApplicationFocus(bool focused) {
    ForEachLiveBehaviour([focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Scene::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(gameObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    // GameObject keeps a raw pointer to its Transform, so that component may go only together with
    // its object.
    if (!component || dynamic_cast<Transform*>(component)) {
        if (component)
            Log::Error("[Scene] a Transform cannot be destroyed on its own: " + component->GetName());
        return;
    }
    // The flag comes before the refresh so that the component can see it is going.
    // RemoveDestroyedComponents selects by the same flag and frees the component, so it has to
    // stay last.
    component->destroying_ = true;
    component->RefreshLifecycle();
    // A component that never awoke gets no OnDestroy, which keeps the two hooks paired.
    if (component->awoken_)
        Guarded([&] { component->OnDestroy(); });
    component->gameObject()->RemoveDestroyedComponents();
}

void Scene::DestroyGameObjectNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* object : subtree)
        for (auto& component : object->components_) {
            component->destroying_ = true;
            component->RefreshLifecycle();
        }
    // A second pass, so that every component of the subtree is flagged and refreshed before the
    // first OnDestroy runs.
    for (GameObject* object : subtree)
        for (auto& component : object->components_)
            if (component->awoken_)
                Guarded([&] { component->OnDestroy(); });
    // A parent outside the subtree lives on and must drop its child pointer before the child is
    // freed.
    root->transform()->DetachFromParent();
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    std::vector<std::unique_ptr<GameObject>> owned;
    // Ownership moves out and the emptied slots are erased before anything is freed, so objects_
    // holds no doomed entry while destructors run. The set lets one pass over objects_ do.
    for (auto& object : objects_)
        if (doomed.count(object.get()))
            owned.push_back(std::move(object));
    std::erase_if(objects_, [](auto& o) { return !o; });
    // Children before parents, so no destructor sees a freed parent.
    std::reverse(owned.begin(), owned.end());
    owned.clear();
    Transform::NoteHierarchyChange();
}

void Scene::FlushDestroyQueue() {
    std::size_t before = objects_.size();
    // OnDestroy may queue more objects, and the loop takes them in the same flush. If a parent and
    // its child are both queued, in that order, the child is freed with the parent and its own
    // entry then tests as empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue_);
        for (auto& object : queue)
            if (object)
                DestroyNow(object.get());
    }
    // Adding instead of subtracting keeps the unsigned sizes from wrapping when hooks created more
    // objects than were destroyed. With 250 before, 150 left triggers the trim and 151 does not.
    if (before >= objects_.size() + kLargeTeardown)
        ReturnFreePages();
}

void Scene::Clear() {
    // The roots come as a separate vector, so erasing from objects_ does not disturb this loop.
    for (GameObject* root : GetRootGameObjects())
        DestroyGameObjectNow(root);
    objects_.clear();
}

}  // namespace engine
