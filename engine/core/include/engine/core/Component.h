#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// Something attached to a game object. Components get awake/enable/start/disable/destroy
// calls while their object is in a running scene; those calls follow the object's activity
// and the component's own enabled switch.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;
    std::string GetName() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a running scene, and awake.
    bool isActiveAndEnabled() const { return enableCalled_; }

    // What is wrong with this component's settings as loaded ("size (1, -1, 1) must not be
    // negative"), or empty. Content loaders refuse a file whose components report a problem.
    virtual std::string ContentProblem() const { return {}; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called when the object moved to another parent (physics and canvases care).
    virtual void OnTransformParentChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Transform;
    // Brings the awake/enable state in line with activity; the one place that calls the hooks.
    void RefreshLifecycle();
    void RunStart();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

}  // namespace engine
