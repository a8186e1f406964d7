#pragma once

// One landing of a few flung ragdolls, timed step by step and judged by how well the joints held:
// the same measure whichever physics steps the scene.
#include <vector>

#include "engine/math/Math.h"

// Where a bone is: its rotation and the world position of its pivot (where its capsule starts
// and where it hangs on its parent).
struct BonePose {
    engine::Quaternion rotation;
    engine::Vector3 pivot;
};

// A scene of ragdolls that some physics steps, 20 ms at a time.
class LandingScene {
public:
    virtual ~LandingScene() = default;
    virtual int ragdollCount() const = 0;
    virtual void Step() = 0;
    // The poses of one ragdoll's bones, in TestRagdollBones() order.
    virtual void PosesOf(int ragdoll, std::vector<BonePose>& poses) const = 0;
};

struct LandingFigures {
    double landMicros = 0;  // the mean step over the landing window (the thread's CPU time)
    // The worst over the whole run: a limb's twist axis swung away from where its parent carries
    // it, and a joint's anchors pulled apart.
    double worstSwingDegrees = 0;
    double worstGapCm = 0;
};

// Steps the scene through the landing window and its settling; times the landing window's steps
// (the busiest) and measures every joint after every step, outside the timing.
LandingFigures RunLanding(LandingScene& scene);
