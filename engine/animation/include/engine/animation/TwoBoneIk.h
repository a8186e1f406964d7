#pragma once

#include "engine/math/Math.h"

namespace engine {

// A limb of two bones in world space: root (shoulder or hip joint), mid (elbow or knee), end
// (hand or foot), with where the end should go and which way the middle joint should bend.
struct TwoBoneIkJob {
    Vector3 root;
    Vector3 mid;
    Vector3 end;
    Vector3 target;
    Vector3 hint;
    // 0 bends the limb the way it already bends, 1 toward the hint.
    float hintWeight = 0.0f;
};

// World rotations to put in front of the root's and then the mid joint's world rotation.
// Applied in that order they bring the end onto the target (or as close as the limb reaches)
// with the mid joint in the plane of root, target and bend direction.
struct TwoBoneIkResult {
    Quaternion rootDelta;
    Quaternion midDelta;
};

// Degenerate limbs (a bone of zero length, a target on the root) give identity rotations
// rather than NaN.
TwoBoneIkResult SolveTwoBoneIk(const TwoBoneIkJob& job);

}  // namespace engine
