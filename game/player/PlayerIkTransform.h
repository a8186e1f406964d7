#pragma once

#include "Engine.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "state/IkTypes.h"

class Data;

// The invisible target one handle moves. It follows its bone while the fighter is not posed, is
// put under the pointer while its handle is dragged, and the solver pulls the limb after it. Its
// own dynamic body carries the blow of an attack.
class PlayerIkTransform : public Behaviour {
public:
    static void DescribeType(TypeBuilder<PlayerIkTransform>& t);

    PlayerIkType ikType() const { return _ikType; }
    Transform* boneTransform() const { return _boneTransform.get(); }
    engine::HumanBodyBones boneType() const { return _boneType; }
    bool followBone() const { return _followBone; }
    engine::Rigidbody* rigidbody() const { return _rigidbody.get(); }
    engine::SphereCollider* sphereCollider() const { return _collider.get(); }
    engine::TrailRenderer* trailRenderer() const { return _trailRenderer.get(); }

    // Binds the target to its bone and to the solver, and lets go of its limb (weights 0).
    void StartLevel(engine::Animator* humanoid, engine::FullBodyBipedIk* ik);

    void SetPosition(Vector3 position);
    // The point a dragged target may go to for a wanted point in the plane it is dragged in. While the
    // trunk can still lean after it, the point itself; once the last solve left the limb at full
    // stretch, the point within the limb's reach of its root (the shoulder or hip, where the solve
    // left it), else the nearest point of the plane the limb reaches. Head and body targets have no limb.
    Vector3 ReachableInPlane(Vector3 point, Vector3 planePoint, Vector3 planeNormal) const;
    void SetFollowBone(bool followBone) { _followBone = followBone; }
    // How strongly the solver pulls this target's limb; the body and head move no effector.
    void SetIkWeight(float weight);
    // Limb targets follow their bone while bone-following is on; a posed one stays within reach.
    void ManualLateUpdate();
    // Before the solve: a flung target, or one whose limb the last solve left at full stretch, goes
    // back within the reach that solve left it.
    void KeepWithinReachOfLastSolve();

    // The blow: when ikType is this target's, its collider goes on and the force pushes its body.
    void Attack(PlayerIkType ikType, Vector3 force);
    void OnEndAttack(PlayerIkType ikType);
    // A trail behind the target while it is dragged, faded out after the release.
    void SetTrail(Data& data, bool active);

private:
    // Fades a detached trail out over a second of game time.
    static Routine CoUnsetTrail(Ref<engine::TrailRenderer> trail);
    // The limb's root and its length now; false for a target that drives no limb.
    bool LimbNow(Vector3& root, float& reach) const;
    // A posed or flung target past its limb's reach goes to the edge of it; true when it had to move.
    bool KeepWithinReach();

    PlayerIkType _ikType = PlayerIkType::None;
    engine::HumanBodyBones _boneType = engine::HumanBodyBones::Hips;
    Ref<engine::FullBodyBipedIk> _ik;
    Ref<engine::Rigidbody> _rigidbody;
    bool _followBone = false;
    bool _flung = false;          // the blow's impulse carries the target until the attack ends
    bool _atFullStretch = false;  // the last solve left the limb straight, short of this target
    Ref<Transform> _boneTransform;
    Ref<Transform> _rootTransform;  // the bone the limb hangs from
    Ref<engine::TrailRenderer> _trailRenderer;
    Ref<engine::SphereCollider> _collider;
};
