#pragma once

#include <vector>

#include "Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "input/DfButton.h"
#include "player/PlayerIkCollider.h"
#include "player/PlayerIkTransform.h"
#include "player/PlayerIkUi.h"
#include "player/PlayerIkUiArrow.h"
#include "state/EventData.h"
#include "state/IkTypes.h"

class Data;
namespace engine {
class Collider;
}
class TransformRecorder;

// The fighter of a level: wires its IK targets, handles and hit volumes together at the level start,
// switches the solver's weights and the handles as the user presses and drags, turns the body's
// contacts into the level's events, launches blows and runs the fighter's death.
class Player : public Behaviour {
public:
    static void DescribeType(TypeBuilder<Player>& t);

    engine::Animator* humanoid() const { return _humanoid.get(); }
    const std::vector<Ref<PlayerIkUi>>& iKUis() const { return _iKUis; }
    DfButton* ikUiButton() const { return _ikUiButton.get(); }
    engine::FullBodyBipedIk* ik() const { return _ik.get(); }
    const std::vector<Ref<PlayerIkTransform>>& ikTransforms() const { return _ikTransforms; }
    const std::vector<Ref<PlayerIkCollider>>& ikColliders() const { return _ikColliders; }
    PlayerIkUiArrow* ikUiArrow() const { return _ikUiArrow.get(); }
    const std::vector<Ref<TransformRecorder>>& recorders() const { return _recorders; }

    // Set-up at the level start: targets on their bones, every limb weight 0, handles hidden.
    void StartLevel(Data& data);

    // Press, hold and release of a handle (the level's input calls them).
    void JustPointerDown(Data& data);
    void JustPointerUp(Data& data);
    // Shows or hides the handles of one type; All means every limb handle (not head or body).
    void SetIkUi(PlayerIkType ikType, bool active);
    // Shows or hides every handle.
    void SetIkUi(bool active);
    void SetFollowBone(bool followBone);
    void SetIkWeight(float weight);
    // Before the solver reads the IK targets: keeps the flung ones and those of limbs at full stretch
    // within the reach the last solve left them.
    void KeepIkTargetsWithinReach();
    // Keeps the handles' rings apart on the screen.
    void FitHandleRings();
    // Shows a newcomer the move: the hint arrow from the limb nearest the target's weak point to it.
    void ShowMove(Data& data);
    void SetIkUiArrow(Data& data, PlayerIkType ikType, bool active);
    void ManualLateUpdate(Data& data);

    // A blow with the held limb, and its end.
    void Attack(Data& data, const AttackData& attack);
    void OnEndAttack(Data& data);
    void SetTrail(Data& data, PlayerIkType ikType, bool active);
    // The fighter's death, run on the engine's routine scheduler: the hit-frame pose comes back a
    // frame later and the body is flung away from the enemy as a ragdoll.
    Routine CoDamage(Data& data, Vector3 hitPosition, Vector3 direction);
    void StartReplay(Data& data);

private:
    void CheckTemplate() const;
    void SetIk(PlayerIkType ikType, engine::HumanBodyBones bone);
    void SetTransformRecorder(GameObject* object);
    // Turns a contact of one of the fighter's colliders into an attack, damage or shield event.
    void OnHit(Data& data, engine::Collider* collider, engine::Collider* other);
    PlayerIkTransform* FirstIkTransform(PlayerIkType ikType) const;

    Ref<engine::Animator> _humanoid;
    Ref<engine::FullBodyBipedIk> _ik;
    std::vector<Ref<PlayerIkTransform>> _ikTransforms;
    std::vector<Ref<PlayerIkUi>> _iKUis;
    std::vector<Ref<PlayerIkCollider>> _ikColliders;
    Ref<PlayerIkUiArrow> _ikUiArrow;
    Ref<DfButton> _ikUiButton;
    std::vector<Ref<TransformRecorder>> _recorders;
};
