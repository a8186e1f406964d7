#include "player/PlayerIkTransform.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "player/LimbReach.h"
#include "state/Data.h"
#include "state/EaseUtil.h"
#include "state/LevelRoot.h"
#include "state/ManualCoroutine.h"
#include "state/ResourcesUtil.h"
#include "state/YieldRoutine.h"

using engine::FullBodyEffector;

namespace {

// A held arm's target never lies past what the limb reaches with the trunk leaning after it, as far
// as the other posed limbs let it (see KeepWithinReach), so the trunk may follow it all the way: a
// weaker pull would leave the hand short of its target, pulling the arm past its reach.
constexpr float kArmPull = 1.0f;
constexpr float kTrailFadeSeconds = 1.0f;

void ZeroWeights(FullBodyEffector& effector) {
    effector.positionWeight = 0.0f;
    effector.rotationWeight = 0.0f;
}

// Both hand weights move together, while pull is set to the same constant on each call, even when
// weight is 0.
void SetHandWeight(FullBodyEffector& hand, engine::FullBodyChain& arm, float weight) {
    hand.positionWeight = weight;
    hand.maintainRelativePositionWeight = weight;
    arm.pull = kArmPull;
}

// The bone a limb hangs from: the upper arm of a hand, the thigh of a foot.
engine::HumanBodyBones LimbRootBone(PlayerIkType type) {
    switch (type) {
        case PlayerIkType::LeftHand:
            return engine::HumanBodyBones::LeftUpperArm;
        case PlayerIkType::RightHand:
            return engine::HumanBodyBones::RightUpperArm;
        case PlayerIkType::LeftLeg:
            return engine::HumanBodyBones::LeftUpperLeg;
        case PlayerIkType::RightLeg:
            return engine::HumanBodyBones::RightUpperLeg;
        default:
            return engine::HumanBodyBones::LastBone;
    }
}

}  // namespace

void PlayerIkTransform::DescribeType(TypeBuilder<PlayerIkTransform>& t) {
    t.Field("_ikType", &PlayerIkTransform::_ikType).Field("_boneType", &PlayerIkTransform::_boneType);
}

void PlayerIkTransform::StartLevel(engine::Animator* humanoid, engine::FullBodyBipedIk* ik) {
    _boneTransform = humanoid ? humanoid->GetBoneTransform(_boneType) : nullptr;
    engine::HumanBodyBones root = LimbRootBone(_ikType);
    _rootTransform =
        humanoid && root != engine::HumanBodyBones::LastBone ? humanoid->GetBoneTransform(root) : nullptr;
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (_rigidbody)
        _rigidbody->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
    _collider = GetComponent<engine::SphereCollider>();
    if (_collider)
        _collider->SetEnabled(false);
    _ik = ik;
    _followBone = true;
    _flung = false;
    _atFullStretch = false;
    if (!ik)
        return;
    switch (_ikType) {
        case PlayerIkType::Body:
            ZeroWeights(ik->bodyEffector());
            break;
        case PlayerIkType::LeftHand:
            ZeroWeights(ik->leftHandEffector());
            break;
        case PlayerIkType::RightHand:
            ZeroWeights(ik->rightHandEffector());
            break;
        case PlayerIkType::LeftLeg:
            ZeroWeights(ik->leftFootEffector());
            ZeroWeights(ik->leftThighEffector());
            break;
        case PlayerIkType::RightLeg:
            ZeroWeights(ik->rightFootEffector());
            ZeroWeights(ik->rightThighEffector());
            break;
        default:
            break;
    }
}

void PlayerIkTransform::SetPosition(Vector3 position) {
    transform()->SetPosition(position);
}

void PlayerIkTransform::SetIkWeight(float weight) {
    engine::FullBodyBipedIk* ik = _ik.get();
    if (!ik)
        return;
    switch (_ikType) {
        case PlayerIkType::LeftHand:
            SetHandWeight(ik->leftHandEffector(), ik->leftArmChain(), weight);
            break;
        case PlayerIkType::RightHand:
            SetHandWeight(ik->rightHandEffector(), ik->rightArmChain(), weight);
            break;
        case PlayerIkType::LeftLeg:
            ik->leftFootEffector().positionWeight = weight;
            break;
        case PlayerIkType::RightLeg:
            ik->rightFootEffector().positionWeight = weight;
            break;
        default:
            break;
    }
}

void PlayerIkTransform::ManualLateUpdate() {
    _atFullStretch = KeepWithinReach();
    if (!_followBone || !_boneTransform)
        return;
    switch (_ikType) {
        case PlayerIkType::LeftHand:
        case PlayerIkType::RightHand:
        case PlayerIkType::LeftLeg:
        case PlayerIkType::RightLeg:
            transform()->SetPosition(_boneTransform->position());
            break;
        default:
            break;
    }
}

bool PlayerIkTransform::LimbNow(Vector3& root, float& reach) const {
    Transform* rootBone = _rootTransform.get();
    Transform* end = _boneTransform.get();
    if (!rootBone || !end || !end->parent())
        return false;
    root = rootBone->position();
    reach = LimbReach::Length(root, end->parent()->position(), end->position());
    return true;
}

Vector3 PlayerIkTransform::ReachableInPlane(Vector3 point, Vector3 planePoint, Vector3 planeNormal) const {
    Vector3 root;
    float reach = 0.0f;
    if (!_atFullStretch || !LimbNow(root, reach))
        return point;
    return LimbReach::WithinInPlane(point, root, reach, planePoint, planeNormal);
}

// After the solve: the limb's root is where the solve left it, the trunk leant after the target as
// far as it goes. A target still past the limb's reach would only pull the limb straight, the hand
// short of it; it is brought back to the limb's length from the root, in the direction it lies.
bool PlayerIkTransform::KeepWithinReach() {
    if (_followBone && !_flung)
        return false;
    Vector3 root;
    float reach = 0.0f;
    if (!LimbNow(root, reach))
        return false;
    Vector3 at = transform()->position();
    Vector3 within = LimbReach::Within(at, root, reach);
    if (within == at)
        return false;
    transform()->SetPosition(within);
    return true;
}

// Before the solve: a blow's impulse has flung the target on in the physics step, and a limb that
// came short at the last solve has no more lean to give. Their targets stay within the reach the
// last solve left them, so the solver is never handed a target past it.
void PlayerIkTransform::KeepWithinReachOfLastSolve() {
    if (_flung || _atFullStretch)
        KeepWithinReach();
}

void PlayerIkTransform::Attack(PlayerIkType ikType, Vector3 force) {
    if (ikType != _ikType)
        return;
    _flung = true;
    if (_collider)
        _collider->SetEnabled(true);
    if (_rigidbody)
        _rigidbody->AddForce(force, engine::ForceMode::Impulse);
}

void PlayerIkTransform::OnEndAttack(PlayerIkType ikType) {
    if (ikType != _ikType)
        return;
    _flung = false;
    if (_collider)
        _collider->SetEnabled(false);
}

void PlayerIkTransform::SetTrail(Data& data, bool active) {
    if (!data.user->testIkTrail)
        return;
    if (active && !_trailRenderer) {
        GameObject* trail = ResourcesUtil::Instantiate("Players/PlayerIkTransformTrail", transform());
        _trailRenderer = trail->GetComponent<engine::TrailRenderer>();
        trail->SetActive(true);
    } else if (!active && _trailRenderer) {
        _trailRenderer->transform()->SetParent(LevelRootTransform(*data.level), true);
        data.level->coroutines.push_back(
            std::make_shared<ManualCoroutine>(CoUnsetTrail(_trailRenderer), true));
    }
}

// The faded trail stays in the level: a later press of the handle finds it and makes no other.
Routine PlayerIkTransform::CoUnsetTrail(Ref<engine::TrailRenderer> trail) {
    if (!trail)
        co_return;
    Color s0 = trail->startColor, e0 = trail->endColor;
    Color s1{s0.r, s0.g, s0.b, 0.0f}, e1{e0.r, e0.g, e0.b, 0.0f};
    EaseUtil::OnUpdate fade = [trail, s0, s1, e0, e1](float v) {
        if (!trail)
            return;
        trail->startColor = Color::Lerp(s0, s1, v);
        trail->endColor = Color::Lerp(e0, e1, v);
    };
    CO_YIELD_ROUTINE(EaseUtil::CoInCubic(kTrailFadeSeconds, std::move(fade)));
}
