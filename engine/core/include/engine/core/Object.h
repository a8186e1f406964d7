#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every reference to it. When the object goes away the pointer is
// cleared, so all references read as none from then on.
struct ObjectControl {
    Object* object = nullptr;
};

// Base of everything the engine tracks by identity: game objects, components and assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual std::string GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    std::int64_t GetInstanceID() const { return id_; }
    // True once Destroy has been asked for, before the end of the frame removes the object.
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectControl>& control() const { return control_; }

    // Destruction takes effect at the end of the frame (the scene's destroy queue).
    static void Destroy(Object* object);
    // Objects outside a scene (templates, assets) and tests can go at once.
    static void DestroyImmediate(Object* object);

protected:
    friend class Scene;
    void MarkDestroyRequested() { destroyRequested_ = true; }

private:
    std::string name_;
    std::int64_t id_;
    bool destroyRequested_ = false;
    std::shared_ptr<ObjectControl> control_;
};

// A weak reference: reads as none once its object has been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : control_(object ? static_cast<const Object*>(object)->control() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : control_(other.control()) {}

    T* get() const {
        Object* object = control_ ? control_->object : nullptr;
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    const std::shared_ptr<ObjectControl>& control() const { return control_; }

private:
    std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
