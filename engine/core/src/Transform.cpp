/*
 * Keeps the parent and child links and derives world values from local ones on demand. A new
 * parent or rotation marks the subtree stale, and the next read of a cached world value refreshes
 * it from the parent. World setters convert into the parent's space and store local values, which
 * remain the source everything else is computed from. SetParent also brings the scene, the
 * components' notifications and their lifecycle in line with the new place.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Handles one segment and recurses on the rest. An empty segment or "." stays put, and ".." fails
// at a root. Same-named children are tried in turn: if two are called A and only the second holds
// B, "A/B" still finds it.
Transform* FindPath(const Transform* from, std::string_view path) {
    if (path.empty())
        return const_cast<Transform*>(from);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (head.empty() || head == ".")
        return FindPath(from, rest);
    if (head == "..")
        return from->parent() ? FindPath(from->parent(), rest) : nullptr;
    for (int i = 0; i < from->childCount(); ++i) {
        Transform* child = from->GetChild(i);
        if (child->gameObject()->GetName() != head)
            continue;
        if (Transform* found = FindPath(child, rest))
            return found;
    }
    return nullptr;
}

}  // namespace

void Transform::RefreshWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent for its values refreshes a stale parent first, so one read deep in the
    // tree updates the ancestors it depends on.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    // The rotation follows the chain of quaternions, not the matrix, so it stays exact under scale.
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    // Kept with the rest: every collider asks for it on every physics step, and walking up the
    // bones for it each time was one of the step's hot spots.
    worldScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
    worldStale_ = false;
}

void Transform::MarkSubtreeStale() {
    // Iterative: a long chain must not use up the stack.
    std::vector<Transform*> pending{this};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        // Below a stale transform everything is stale already, since refreshing a descendant would
        // have refreshed it too, so the walk can stop there. The starting transform is exempt and
        // still has its children checked.
        if (t->worldStale_ && t != this)
            continue;
        t->worldStale_ = true;
        for (Transform* child : t->children_)
            if (!child->worldStale_)
                pending.push_back(child);
    }
}

Vector3 Transform::position() const {
    // Only the parent's matrix is needed, so reading a position does not refresh this transform's
    // own cache.
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

Quaternion Transform::rotation() const {
    if (worldStale_)
        RefreshWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    Quaternion r = rotation.normalized();
    // World rotation is parent times local, so local is the inverse of the parent times world.
    // Normalizing keeps rounding errors from building up over many calls.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r;
    MarkWorldStale();
}

Vector3 Transform::lossyScale() const {
    if (worldStale_)
        RefreshWorld();
    return worldScale_;
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - position();
    // A target at the transform's own position gives no direction, and the rotation then stays as
    // it is.
    if (direction.sqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; multiplying on the left of
    // the world rotation turns about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which is how SetParent also refuses a transform as its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

void Transform::NotifySubtreeParentChanged() {
    for (auto& component : gameObject()->components())
        component->OnTransformParentChanged();
    for (Transform* child : children_)
        child->NotifySubtreeParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    MarkSubtreeStale();
    NoteHierarchyChange();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && parent->IsChildOf(this))
        throw std::logic_error("cannot parent \"" + GetName() + "\" under its own descendant \"" +
                               parent->GetName() + "\"");
    // Read before detaching, because afterwards these would be computed without the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    // The whole subtree follows the parent into its scene; with no new parent it stays in the
    // scene it is in.
    if (parent && parent->scene() != scene())
        parent->scene()->TakeSubtree(gameObject());
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    // Repeated here because DetachFromParent returns early for a transform that had no parent.
    MarkSubtreeStale();
    NoteHierarchyChange();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 gives local 3; where the parent's scale is 0
        // there is nothing to divide by and the world value is kept.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    NotifySubtreeParentChanged();
    // The new ancestors may differ in active state from the old ones, so this waits until the
    // links are final.
    gameObject()->RefreshSubtreeLifecycle();
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The range is checked after removal, so the highest index is the number of other siblings. Of
    // A, B, C, moving A to 2 gives B, C, A, and so does -1 or 9.
    if (index < 0 || index > static_cast<int>(siblings.size()))
        index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    // FindPath answers an empty path with its starting point, so that case is turned away here;
    // "." still returns this transform.
    if (path.empty())
        return nullptr;
    return FindPath(this, path);
}

// For Root/Arm/Hand, the path of Hand from Root is "Arm/Hand". If the ancestor is not in the
// chain, the path begins with the topmost name: "Root/Arm/Hand".
std::string Transform::PathFrom(const Transform* ancestor) const {
    if (this == ancestor || !parent_)
        return this == ancestor ? "" : GetName();
    std::string above = parent_->PathFrom(ancestor);
    return above.empty() ? GetName() : above + "/" + GetName();
}

}  // namespace engine
