#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class Space { World, Self };

// Placement of a game object relative to its parent, and the ordered list of its children.
// World values are derived from the parent chain on demand and cached: a change of any local value
// marks the subtree below it stale, so a read is one lookup and a write touches only its subtree.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        MarkWorldStale();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) {
        localRotation_ = rotation.normalized();
        MarkWorldStale();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        localScale_ = scale;
        MarkWorldStale();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    // Approximate world scale (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation) {
        SetPosition(position);
        SetRotation(rotation);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    const Matrix4x4& localToWorldMatrix() const {
        if (worldStale_)
            RefreshWorld();
        return world_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const {
        return worldToLocalMatrix().MultiplyPoint3x4(point);
    }
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    Vector3 TransformVector(Vector3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves under a new parent (none: the scene root). With worldPositionStays the world
    // placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by a path of child names, "a/b/c"; none when no such path exists.
    Transform* Find(std::string_view path) const;
    // The path of names from ancestor (exclusive) down to this transform, "a/b".
    std::string PathFrom(const Transform* ancestor) const;

    // Grows whenever any object gains or loses a parent, a child or a component, so a cache of
    // what lies under an object (its renderers, say) knows when to look again.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
    static void NoteHierarchyChange() { ++hierarchyVersion_; }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void NotifySubtreeParentChanged();
    // Stale world values of a transform imply stale values in its whole subtree, so the walk stops
    // at the first transform that is stale already.
    void MarkWorldStale() {
        if (!worldStale_)
            MarkSubtreeStale();
    }
    void MarkSubtreeStale();
    void RefreshWorld() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool worldStale_ = true;
    static inline std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
