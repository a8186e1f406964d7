/*
 * Runs an enemy through a level: set-up, being targeted, striking, being killed and being
 * replayed. StartLevel has to come first, because it makes the ragdoll kinematic, creates the
 * marker and takes the materials that Replay puts back. CoDamage hands the body from animation to
 * physics and flings it over several steps. In a replay the recorders filled during play pose the
 * body instead, and ReplayDamage repeats only the visible effects of the blow.
 */
#include "enemy/Enemy.h"

#include <stdexcept>
#include <string>

#include "enemy/EnemyAttackTrail.h"
#include "enemy/EnemyWeakPointUi.h"
#include "enemy/KilledLook.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/camera/PathFollower.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/FrameProfiler.h"
#include "random/GameRandom.h"
#include "replay/TransformRecorder.h"
#include "services/sound/SoundManager.h"
#include "state/Data.h"
#include "state/EaseUtil.h"
#include "state/ResourcesUtil.h"
#include "state/YieldRoutine.h"

namespace {

const char* const kCanvasPath = "Enemies/EnemyCanvas";
const char* const kBloodPath = "Effects/Bloods_Red";
const char* const kCriticalBloodPath = "Effects/Bloods_Critical";
const char* const kSparksPath = "Effects/SparksHit";
const Vector3 kImpulseVelocity{2.0f, 3.0f, 0.0f};
// A critical blow shakes the camera this many times harder.
constexpr float kCriticalShake = 2.2f;

// Each axis an integer from -20 to 19, drawn x, y, z in that order.
Vector3 RandomSpin() {
    float x = static_cast<float>(GameRandom::Range(-20, 20));
    float y = static_cast<float>(GameRandom::Range(-20, 20));
    float z = static_cast<float>(GameRandom::Range(-20, 20));
    return {x, y, z};
}

// These two tags survive StartLevel, which tags every other ragdoll body as Enemy.
bool KeepsOwnTag(const GameObject& object) {
    return object.CompareTag("EnemyAttack") || object.CompareTag("EnemyShield");
}

// Collected as Refs because the fling uses them over later updates, when a body may be gone.
std::vector<Ref<engine::Rigidbody>> BodiesUnder(const GameObject* object) {
    std::vector<Ref<engine::Rigidbody>> bodies;
    for (engine::Rigidbody* body : object->GetComponentsInChildren<engine::Rigidbody>())
        bodies.emplace_back(body);
    return bodies;
}

}  // namespace

// A null result means there is no weak point to aim at, which FlingForce treats as an ordinary
// blow. Legs are measured at the foot and the body at the hips.
Transform* Enemy::WeakPointBone(engine::Animator* animation, EnemyWeakPointType type) {
    using B = engine::HumanBodyBones;
    if (!animation)
        return nullptr;
    switch (type) {
        case EnemyWeakPointType::Head:
            return animation->GetBoneTransform(B::Head);
        case EnemyWeakPointType::Body:
            return animation->GetBoneTransform(B::Hips);
        case EnemyWeakPointType::LeftHand:
            return animation->GetBoneTransform(B::LeftHand);
        case EnemyWeakPointType::RightHand:
            return animation->GetBoneTransform(B::RightHand);
        case EnemyWeakPointType::LeftLeg:
            return animation->GetBoneTransform(B::LeftFoot);
        case EnemyWeakPointType::RightLeg:
            return animation->GetBoneTransform(B::RightFoot);
        default:
            return nullptr;
    }
}

// The comparison is strict: a hit 0.3 away flings with 8, one exactly 0.5 away with 5.
float Enemy::FlingForce(Vector3 hitPosition, const Transform* weakPoint) {
    // Without a weak point no blow is critical.
    bool critical = weakPoint && Vector3::Distance(hitPosition, weakPoint->position()) < kCriticalDistance;
    return critical ? kCriticalForce : kForce;
}

void Enemy::StartLevel(Data& data) {
    if (!_animation)
        throw std::runtime_error("[Enemy.StartLevel] " + GetName() + " has no humanoid animation");
    GameObject* canvas = ResourcesUtil::Instantiate(kCanvasPath, transform());
    _weakPointUi = canvas->GetComponentInChildren<EnemyWeakPointUi>();
    if (!_weakPointUi)
        throw std::runtime_error(std::string("[Enemy.StartLevel] \"") + kCanvasPath +
                                 "\" holds no active marker");
    Transform* hips = _animation->GetBoneTransform(engine::HumanBodyBones::Hips);
    if (!hips)
        throw std::runtime_error("[Enemy.StartLevel] " + GetName() + " has no hips bone");

    // While kinematic, the bodies follow the animated pose instead of being simulated; CoDamage
    // switches this off.
    for (engine::Rigidbody* body : _animation->GetComponentsInChildren<engine::Rigidbody>()) {
        if (!KeepsOwnTag(*body->gameObject()))
            body->gameObject()->SetTag("Enemy");
        body->drag = 0.0f;
        body->isKinematic = true;
        body->mass = body->transform() == hips ? 5.0f : 0.0f;
        body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
    }
    _animation->cullingMode = engine::AnimatorCullingMode::AlwaysAnimate;

    // Recorders exist only under this flag, the same one that makes ManualLateUpdate drive them.
    // Without it PlayRecorders has an empty list.
    if (data.user->testReplay)
        StartRecorders();

    // The two lists run in parallel, so entry i of one belongs to entry i of the other. Clearing
    // both keeps them paired if set-up runs again.
    _originalRenderers.clear();
    _originalMaterials.clear();
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) {
        _originalRenderers.emplace_back(renderer);
        _originalMaterials.push_back(renderer->material());
    }
    _weakPointUi->StartLevel(this, _weakPointType);
}

void Enemy::SetIk(Data&) {
    if (_weakPointUi)
        _weakPointUi->SetActive(true);
}

// Hides the marker when the enemy strikes. The sound is skipped if there is no sound manager.
void Enemy::Attack(Data&) {
    if (Pelto::SoundManager::Instance)
        Pelto::SoundManager::Instance->PlaySe("se_kick", 0.0f, false, true, 1.0f, 0.0f);
    if (_weakPointUi)
        _weakPointUi->gameObject()->SetActive(false);
}

// The attack data is taken by value because it is needed again after the yields. Everything up to
// the first yield happens in one step: the switch to physics, the look, the blood and the camera
// shake. The fling follows after the waits.
Routine Enemy::CoDamage(Data& data, AttackData attackData) {
    if (_killed)
        co_return;
    if (!_animation)
        throw std::runtime_error("[Enemy.SetKilled] " + GetName() + " has no humanoid animation");
    Log::Info("[Enemy.SetKilled]");
    // Set before the first yield, so a second blow arriving during the waits stops at the check
    // above.
    _killed = true;
    // The enemy may be destroyed while the routine is suspended; this reference lets it notice
    // before touching members again.
    Ref<Enemy> self(this);
    GameObject* skeleton = _animation->gameObject();
    engine::SetLayerRecursively(*skeleton, data.level->constants.layerKilledEnemy);
    // Animators and path followers stop before the bodies turn dynamic, so they do not go on
    // moving what physics now controls.
    DisableAnimators();
    engine::PathFollower::DisableAll(gameObject());
    for (engine::Rigidbody* body : skeleton->GetComponentsInChildren<engine::Rigidbody>()) {
        body->isKinematic = false;
        // Starts the ragdoll at rest, without motion left over from following the animation.
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    if (auto* trail = GetComponentInChildren<EnemyAttackTrail>(); trail && trail->isActiveAndEnabled())
        trail->gameObject()->SetActive(false);
    ApplyKilledLook();
    bool critical = CriticalAt(attackData.hitPosition);
    SpawnBlood(attackData.hitPosition, critical);
    if (_weakPointUi)
        _weakPointUi->SetActive(false);
    EmitImpulse(data, critical);
    RestartSkeleton();
    co_yield nullptr;

    co_yield nullptr;
    if (!self)
        co_return;

    // Repeated after the waits, so the simulation takes the bodies in their present pose before
    // the push sets their velocities.
    RestartSkeleton();
    // Normalizing leaves the speed to the force alone: direction (0, 0, 2) with a critical blow
    // gives velocity (0, 0, 8).
    Vector3 direction = attackData.hitDirection.normalized();
    Log::Format("({:.2f}, {:.2f}, {:.2f})", direction.x, direction.y, direction.z);
    std::vector<Ref<engine::Rigidbody>> bodies = BodiesUnder(_animation->gameObject());
    // Measured again with the bone where it is after the waits, not taken from the critical flag
    // above.
    float force = FlingForce(attackData.hitPosition, WeakPointBone(_animation.get(), _weakPointType));
    Vector3 spin = RandomSpin();
    Vector3 velocity = direction * force;
    // The lambda owns its copies because it runs on later updates. It ignores the progress value
    // and sets the same spin and velocity on every body each time, so the whole ragdoll moves as
    // one until kFlingDuration has passed.
    EaseUtil::OnUpdate push = [bodies = std::move(bodies), spin, velocity](float) {
        for (const auto& body : bodies)
            if (body)
                body->SetAngularVelocity(spin);
        for (const auto& body : bodies)
            if (body)
                body->SetVelocity(velocity);
    };
    CO_YIELD_ROUTINE(EaseUtil::CoLerp(kFlingDuration, std::move(push), false));
}

// Animators go off first so that they do not compete with the recorders for the pose.
void Enemy::Replay(Data&) {
    DisableAnimators();
    PlayRecorders();
    // The recorders alone pose the replayed body: simulated as well, every flung ragdoll of the
    // level would be stepped (all of them awake, as the recorders move them by hand each frame)
    // only for the recorders to overwrite the result.
    if (_animation)
        for (engine::Rigidbody* body : _animation->GetComponentsInChildren<engine::Rigidbody>())
            body->isKinematic = true;
    // Puts back the materials taken at set-up, so a pass starts with the enemy looking alive.
    // Renderers destroyed since then are skipped.
    for (size_t i = 0; i < _originalRenderers.size() && i < _originalMaterials.size(); ++i)
        if (engine::Renderer* renderer = _originalRenderers[i].get())
            renderer->SetMaterial(_originalMaterials[i]);
}

// Leaves out the physics, the fling and the killed flag of CoDamage, since the recorders already
// supply the movement. The blow is judged against the bone in its replayed pose.
void Enemy::ReplayDamage(Data& data, const AttackData& attackData) {
    ApplyKilledLook();
    bool critical = CriticalAt(attackData.hitPosition);
    SpawnBlood(attackData.hitPosition, critical);
    EmitImpulse(data, critical);
}

void Enemy::ManualLateUpdate(Data& data) {
    if (_weakPointUi)
        _weakPointUi->ManualLateUpdate();
    if (data.user->testReplay)
        LateUpdateRecorders();
}

void Enemy::ApplyKilledLook() {
    KilledLook::Apply(*gameObject());
}

// Reads the answer back from the force, so blood and shake follow the same rule as the fling. This
// relies on kForce staying below kCriticalForce; otherwise every blow would count as critical.
bool Enemy::CriticalAt(Vector3 hitPosition) const {
    return FlingForce(hitPosition, WeakPointBone(_animation.get(), _weakPointType)) >= kCriticalForce;
}

// Effects hang under the hips so that they travel with the flung body, or under the enemy itself
// if no hips are found. The position is set after parenting, which puts them at the hit point.
void Enemy::SpawnBlood(Vector3 hitPosition, bool critical) {
    Transform* hips = _animation ? _animation->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
    Transform* under = hips ? hips : transform();
    std::vector<const char*> effects{kBloodPath};
    // A critical blow: a second, bigger and faster spray, with sparks.
    if (critical)
        effects.insert(effects.end(), {kCriticalBloodPath, kSparksPath});
    for (const char* path : effects)
        ResourcesUtil::Instantiate(path, under)->transform()->SetPosition(hitPosition);
}

// The direction is the same whatever way the blow came from. A critical blow scales (2, 3, 0) by
// 2.2 to (4.4, 6.6, 0). A level without an impulse source does not shake.
void Enemy::EmitImpulse(Data& data, bool critical) {
    if (engine::CinemachineImpulseSource* source = data.level->impulseSource.get())
        source->GenerateImpulse(critical ? kImpulseVelocity * kCriticalShake : kImpulseVelocity);
}

// Covers every animator found below the enemy, not just the one in _animation.
void Enemy::DisableAnimators() {
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>())
        animator->SetEnabled(false);
}

void Enemy::RestartSkeleton() {
    if (!_animation)
        return;
    GameObject* skeleton = _animation->gameObject();
    skeleton->SetActive(false);
    skeleton->SetActive(true);
}

void Enemy::StartRecorders() {
    AddRecorders(_animation->transform());
}

// Visits only the children present at set-up. Objects attached later, such as blood under the
// hips, get no recorder.
void Enemy::AddRecorders(Transform* object) {
    auto* recorder = object->gameObject()->AddComponent<TransformRecorder>();
    recorder->Record();
    _recorders.emplace_back(recorder);
    for (int i = 0; i < object->childCount(); ++i)
        AddRecorders(object->GetChild(i));
}

void Enemy::PlayRecorders() {
    for (const auto& recorder : _recorders)
        if (recorder)
            recorder->Play();
}

void Enemy::LateUpdateRecorders() {
    // Must be a named local: it measures until the end of the function, while a temporary would
    // end before the loop.
    engine::FrameProfiler::Scope profiled(engine::FramePhase::Recorders);
    for (const auto& recorder : _recorders)
        if (recorder)
            recorder->ManualLateUpdate();
}
