/*
 * Clones an object tree in two passes. CopyTree first creates the objects and components in a
 * scene that is not running and records which copy stands for which original. Only then are the
 * registered fields copied, with the complete map at hand, so the order of creation does not limit
 * what a field can look up. The finished tree moves to the target scene in one piece.
 */
#include "engine/core/Instantiate.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// What the first pass leaves for the second. Transforms appear in the map but not in the pair
// list, because their local values are copied directly.
struct CopyPlan {
    CopyContext context;
    std::vector<std::pair<const Component*, Component*>> components;
};

GameObject* CopyTree(const GameObject* original, Scene& staging, CopyPlan& plan) {
    GameObject* copy = GameObject::Create(original->GetName(), &staging);
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    copy->SetActive(original->activeSelf());
    Transform* from = original->transform();
    Transform* to = copy->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    plan.context.copies[original] = copy;
    plan.context.copies[from] = to;

    for (auto& component : original->components()) {
        // The new object already has its transform, and a component waiting for destruction gets
        // no copy.
        if (component.get() == from || component->IsDestroyRequested())
            continue;
        const TypeInfo* type = TypeRegistry::instance().FindFor(*component);
        if (!type) {
            const Component& unregistered = *component;
            throw std::logic_error("Instantiate: component " + std::string(typeid(unregistered).name()) +
                                   " on \"" + original->GetName() + "\" has no registered type");
        }
        Component* made = copy->AddComponent(*type);
        made->SetEnabled(component->enabled());
        plan.context.copies[component.get()] = made;
        plan.components.emplace_back(component.get(), made);
    }
    for (int i = 0; i < from->childCount(); ++i) {
        GameObject* child = CopyTree(from->GetChild(i)->gameObject(), staging, plan);
        // Passing false keeps the local values just copied; true would recompute them to preserve
        // the world pose.
        child->transform()->SetParent(to, false);
    }
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    Scene* target = parent ? parent->scene() : Scene::active();
    if (!target)
        throw std::logic_error("Instantiate: there is no scene to put the copy in");
    GameObject* root = InstantiateInto(original, *target);
    if (parent) {
        root->transform()->SetParent(parent, false);
    } else {
        // SetParent refreshes the subtree itself; without a parent this call is needed, since
        // TakeSubtree changes only the ownership and the scene pointers.
        root->RefreshSubtreeLifecycle();
    }
    return root;
}

GameObject* InstantiateInto(const GameObject* original, Scene& target) {
    if (!original)
        throw std::invalid_argument("Instantiate: the original is none");

    // Build the copy where nothing wakes up, then move it into place in one piece.
    Scene staging("staging", false);
    CopyPlan plan;
    GameObject* root = CopyTree(original, staging, plan);
    for (auto& [from, to] : plan.components) {
        const TypeInfo* type = TypeRegistry::instance().FindFor(*from);
        for (const FieldInfo& field : type->fields)
            field.copy(*from, *to, plan.context);
    }
    root->SetName(original->GetName() + "(Clone)");
    // Until this move staging owns the copy, so an exception on the way destroys the half-built
    // tree along with it.
    target.TakeSubtree(root);
    return root;
}

}  // namespace engine
