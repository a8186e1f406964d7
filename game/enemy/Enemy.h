#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "state/EventData.h"
#include "state/IkTypes.h"

class Data;
class TransformRecorder;

// A humanoid opponent posed by the level's timeline. While alive its ragdoll bodies are
// kinematic and follow the animation; a landed blow turns it into a flung ragdoll in the
// killed look. It can also strike the player, and it is posed by its recorders in a replay.
class Enemy : public Behaviour {
public:
    // Slowest time scale of this enemy's posing phase while slow-motion testing is on.
    float _slow = 0.0f;
    // Length of the time-scale ease when this enemy becomes the target, in 60ths of a second;
    // 0 or less: no ease.
    float _slowFrame = -1.0f;
    Ref<engine::Animator> _animation;
    EnemyWeakPointType _weakPointType = EnemyWeakPointType::Body;
    Ref<EnemyWeakPointUi> _weakPointUi;
    std::vector<Ref<TransformRecorder>> _recorders;
    std::vector<Ref<engine::Renderer>> _originalRenderers;
    std::vector<std::shared_ptr<engine::Material>> _originalMaterials;

    static void DescribeType(TypeBuilder<Enemy>& t) {
        t.Field("_slow", &Enemy::_slow)
            .Field("_slowFrame", &Enemy::_slowFrame)
            .Field("_animation", &Enemy::_animation)
            .Field("_weakPointType", &Enemy::_weakPointType);
    }

    float slow() const { return _slow; }
    float slowFrame() const { return _slowFrame; }
    engine::Animator* animator() const { return _animation.get(); }
    EnemyWeakPointType weakPointType() const { return _weakPointType; }
    EnemyWeakPointUi* weakPointUi() const { return _weakPointUi.get(); }
    bool killed() const { return _killed; }
    void SetKilled(bool killed) { _killed = killed; }

    // Hits closer than this to the weak-point bone fling the enemy harder.
    static constexpr float kCriticalDistance = 0.5f;
    static constexpr float kForce = 5.0f;
    static constexpr float kCriticalForce = 8.0f;
    static constexpr float kFlingDuration = 0.1f;

    // The bone a weak point stands for; none for None, All and anything else.
    static Transform* WeakPointBone(engine::Animator* animation, EnemyWeakPointType type);
    // How hard a blow at hitPosition flings the enemy: kCriticalForce closer than
    // kCriticalDistance to the weak-point bone, kForce otherwise and without a weak point.
    static float FlingForce(Vector3 hitPosition, const Transform* weakPoint);

    // Set-up at level start: the marker, the ragdoll kept kinematic, the recorders and the
    // materials to restore in a replay. Throws naming the enemy when the skeleton has no hips
    // or the marker template has no marker.
    void StartLevel(Data& data);
    // The enemy has become the target of a posing phase: its marker shows.
    void SetIk(Data& data);
    // The enemy strikes the player.
    void Attack(Data& data);
    // The kill sequence; nothing happens until it is first advanced. A killed enemy is not
    // killed again.
    Routine CoDamage(Data& data, AttackData attackData);
    // Start of every replay pass: posed by the recorders only, in the materials taken at set-up.
    void Replay(Data& data);
    // The replay has reached the recorded blow on this enemy.
    void ReplayDamage(Data& data, const AttackData& attackData);
    void ManualLateUpdate(Data& data);

private:
    void ApplyKilledLook();
    void SpawnBlood(Vector3 hitPosition);
    static void EmitImpulse(Data& data);
    void DisableAnimators();
    // Kinematic bodies stay where they are when they turn dynamic; the object is switched off
    // and on so the simulation takes them afresh in their current pose.
    void RestartSkeleton();
    // A recorder on every object of the skeleton, depth first, each recording from now on.
    void StartRecorders();
    void AddRecorders(Transform* object);
    void PlayRecorders();
    void LateUpdateRecorders();

    bool _killed = false;
};
