#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/animation/HumanBodyBones.h"
#include "player/IkAnimationTarget.h"

// Poses a humanoid through its animator's own IK (look-at, body placement, hand and foot goals with elbow
// and knee hints) from values stored here. Positions are kept as offsets from this object's world
// position, so moving the object carries every goal along; its rotation turns only the body.
class IkAnimation : public Behaviour {
public:
    Ref<IkAnimationTarget> target;
    float ikHeadWeight = 0.0f;
    Vector3 ikHeadLocalPosition{0.0f, 1.5f, 1.0f};
    bool bodyIkEnabled = false;
    Vector3 ikBodyLocalPosition{0.0f, 1.0f, 0.0f};
    Quaternion ikBodyLocalRotation = Quaternion::identity();
    float ikLeftHandWeight = 0.0f;
    Vector3 ikLeftHandLocalPosition{-1.0f, 1.0f, 0.0f};
    Quaternion ikLeftHandGoalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 ikLeftHandHintLocalPosition{-1.0f, 0.0f, 0.0f};
    float ikRightHandWeight = 0.0f;
    Vector3 ikRightHandGoalLocalPosition{1.0f, 1.0f, 0.0f};
    Quaternion ikRightHandGoalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 ikRightHandHintLocalPosition{1.0f, 0.0f, 0.0f};
    Vector3 ikLeftFootGoalLocalPosition{-0.1f, 0.0f, 0.0f};
    Quaternion ikLeftFootGoalRotation{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 ikLeftFootHintLocalPosition{-0.1f, 0.4f, 0.2f};
    Vector3 ikRightFootGoalLocalPosition{0.1f, 0.0f, 0.0f};
    Quaternion ikRightFootGoalRot{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3 ikRightFootHintLocalPosition{0.1f, 0.4f, 0.2f};
    // The humanoid's bones, taken when the component is enabled; nothing reads them.
    std::map<engine::HumanBodyBones, Ref<Transform>> bones;
    bool debug = false;
    // Names of the editor's selection pages.
    std::array<std::string, 6> ikTypes{"Head", "Body", "Hand(L)", "Hand(R)", "Foot", "Setting"};
    int ikIndex = 0;

    static void DescribeType(TypeBuilder<IkAnimation>& t);

    Vector3 ikHeadPosition() const { return World(ikHeadLocalPosition); }
    Vector3 ikBodyPosition() const { return World(ikBodyLocalPosition); }
    Vector3 ikLeftHandGoalPosition() const { return World(ikLeftHandLocalPosition); }
    Vector3 ikLeftHandHintPosition() const { return World(ikLeftHandHintLocalPosition); }
    Vector3 ikRightHandGoalPosition() const { return World(ikRightHandGoalLocalPosition); }
    Vector3 ikRightHandHintPosition() const { return World(ikRightHandHintLocalPosition); }
    Vector3 ikLeftFootGoalPosition() const { return World(ikLeftFootGoalLocalPosition); }
    Vector3 ikLeftFootHintPosition() const { return World(ikLeftFootHintLocalPosition); }
    Vector3 ikRightFootGoalPosition() const { return World(ikRightFootGoalLocalPosition); }
    Vector3 ikRightFootHintPosition() const { return World(ikRightFootHintLocalPosition); }
    Quaternion ikBodyRotation() const;
    void SetIkBodyRotation(Quaternion value);

    // The target's animator runs its IK pass; the layer does not matter.
    void OnAnimatorIK(int layerIndex);

    // Radius of the markers drawn while the component is selected in an editor.
    static constexpr float kSelectionMarkerRadius = 0.1f;
    // Where the markers of the selected page (ikTypes[ikIndex]) go; none for the Foot and Setting pages.
    std::vector<Vector3> SelectionMarkers() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Vector3 World(Vector3 offset) const { return transform()->position() + offset; }
    void ApplyHand(engine::Animator& animator, engine::AvatarIKGoal goal, engine::AvatarIKHint hint,
                   float weight, Vector3 goalPosition, Quaternion goalRotation, Vector3 hintPosition);
    void ApplyFoot(engine::Animator& animator, engine::AvatarIKGoal goal, engine::AvatarIKHint hint,
                   Vector3 goalPosition, Quaternion goalRotation, Vector3 hintPosition);
};
