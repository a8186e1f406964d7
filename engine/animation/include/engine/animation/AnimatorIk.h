#pragma once

namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };

// Implemented by a component that takes part in an animator's IK pass. The animator calls
// it on every enabled component of its own object after sampling the pose and before solving
// the goals; that is the place to set goals, hints, look-at and body placement.
class AnimatorIkListener {
public:
    virtual ~AnimatorIkListener() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
