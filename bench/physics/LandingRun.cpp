#include "LandingRun.h"

#include <time.h>

#include <algorithm>

#include "TestRagdoll.h"

using namespace engine;

namespace {

// The flight, the landing and the first settling; then the settling goes on for a second.
constexpr int kLandingSteps = 100;
constexpr int kRunSteps = 150;

struct JointQuality {
    double swingDegrees = 0;
    double gapCm = 0;
};

// Each bone starts unturned, so at rest a child's axis is its parent's turned the same way, and
// its pivot sits where it started relative to its parent's.
JointQuality Measure(const std::vector<BonePose>& poses) {
    const std::vector<TestBone>& bones = TestRagdollBones();
    JointQuality worst;
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].parent < 0)
            continue;
        const TestBone& parentBone = bones[static_cast<size_t>(bones[i].parent)];
        const BonePose& child = poses[i];
        const BonePose& parent = poses[static_cast<size_t>(bones[i].parent)];
        Vector3 axis = bones[i].direction;
        double swing = Vector3::Angle(child.rotation * axis, parent.rotation * axis);
        Vector3 carried = parent.pivot + parent.rotation * (bones[i].start - parentBone.start);
        double gap = Vector3::Distance(child.pivot, carried) * 100.0;
        worst.swingDegrees = std::max(worst.swingDegrees, swing);
        worst.gapCm = std::max(worst.gapCm, gap);
    }
    return worst;
}

// The calling thread's own CPU time: the machine is shared, and a step's wall time also counts
// the moments other processes held the core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

LandingFigures RunLanding(LandingScene& scene) {
    LandingFigures figures;
    std::vector<BonePose> poses;
    double landingSeconds = 0;
    for (int step = 0; step < kRunSteps; ++step) {
        double start = ThreadSeconds();
        scene.Step();
        double end = ThreadSeconds();
        if (step < kLandingSteps)
            landingSeconds += end - start;
        for (int ragdoll = 0; ragdoll < scene.ragdollCount(); ++ragdoll) {
            scene.PosesOf(ragdoll, poses);
            JointQuality quality = Measure(poses);
            figures.worstSwingDegrees = std::max(figures.worstSwingDegrees, quality.swingDegrees);
            figures.worstGapCm = std::max(figures.worstGapCm, quality.gapCm);
        }
    }
    figures.landMicros = landingSeconds * 1e6 / kLandingSteps;
    return figures;
}
