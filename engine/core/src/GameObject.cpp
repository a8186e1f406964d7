/*
 * Builds objects around a mandatory Transform and keeps component state in step with the
 * hierarchy. Creation hands ownership to a scene, and callers get a plain pointer back. Attaching
 * a component and switching an object on or off both end in RefreshLifecycle, which for a switch
 * is called across the whole subtree.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    // The transform does not go through Attach, so its back pointer is set here; the object has no
    // scene yet and no lifecycle refresh takes place.
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene)
        scene = Scene::active();
    if (!scene)
        throw std::logic_error("GameObject::Create(\"" + name + "\"): there is no active scene");
    return scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough: in a chain A/B/C where only B is switched off, C reports
    // false.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshSubtreeLifecycle();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create)
        throw std::logic_error("type " + type.name + " cannot be created");
    std::unique_ptr<Object> object = type.create();
    auto* component = dynamic_cast<Component*>(object.get());
    if (!component)
        throw std::logic_error("type " + type.name + " is not a component");
    // Ownership passes from the Object pointer to a Component one; until here a throw still frees
    // the new instance through object.
    object.release();
    Attach(std::unique_ptr<Component>(component));
    return component;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Transform::NoteHierarchyChange();
    raw->RefreshLifecycle();
}

void GameObject::RefreshSubtreeLifecycle() {
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->RefreshLifecycle();
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->RefreshSubtreeLifecycle();
}

void GameObject::RemoveDestroyedComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    Transform::NoteHierarchyChange();
}

}  // namespace engine
