#pragma once

#include "engine/ik/JointPose.h"

namespace engine {

// One two-bone limb as animated, and where the solve wants it.
struct LimbSolveInput {
    JointPose root;
    JointPose mid;
    JointPose end;
    // How the trunk turned in this solve; the animated bend turns with it.
    Quaternion trunkTurn;
    // The side the middle joint goes when the animated limb is straight, in world space.
    Vector3 bendHint;
    Vector3 rootPosition;
    Vector3 goal;
};

struct LimbPose {
    JointPose root;
    JointPose mid;
    JointPose end;
};

// Places the root at `rootPosition` and the end as close to `goal` as the bones allow (straight toward it
// when out of reach), bending the middle joint to the side the animation bends it. Each bone is turned by
// the rotation that carries its animated direction and bend plane onto the solved ones, so the twist
// around the bone is kept; the end bone turns with the lower bone.
LimbPose SolveLimb(const LimbSolveInput& in);

// Turns the limb at its root toward `rotation` by `weight`. A free limb swings whole, its lower bones carried
// along, so that at weight 1 the root bone takes `rotation` exactly. A limb whose end is held swings only
// around the line from its root to its end, as far as brings the middle joint toward where `rotation`
// would put it, so the end stays where it is.
void TurnAtRoot(LimbPose& pose, Quaternion rotation, float weight, bool endHeld);

}  // namespace engine
