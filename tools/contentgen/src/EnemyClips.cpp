// The enemies' keyed clips: the guard they idle in, the shuffle that carries them in, the punch, the
// kick and the shield raise.
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/EnemyPoses.h"
#include "contentgen/PoseClip.h"

namespace contentgen {
namespace {

using M = EnemyMoves;

// Keys every 1/30 s, so fast moves keep their shape between keys.
std::vector<float> DenseKeys(float length) {
    return EvenKeyTimes(length, static_cast<int>(std::round(length * 30)) + 1);
}

}  // namespace

Json EnemyGuardClipJson() {
    return PoseClipJson(M::kGuardLength, true, EvenKeyTimes(M::kGuardLength, 9), [](float time) {
        return M::Guard(0.5f - 0.5f * std::cos(2.0f * engine::Mathf::PI * time / M::kGuardLength));
    });
}

Json EnemyStepInClipJson() {
    return PoseClipJson(M::kStepInLength, true, DenseKeys(M::kStepInLength), M::StepIn);
}

Json EnemyPunchClipJson() {
    return PoseClipJson(M::kPunchLength, false, DenseKeys(M::kPunchLength), M::Punch);
}

Json EnemyKickClipJson() {
    return PoseClipJson(M::kKickLength, false, DenseKeys(M::kKickLength), M::Kick);
}

Json EnemyShieldRaiseClipJson() {
    return PoseClipJson(M::kShieldRaiseLength, false, DenseKeys(M::kShieldRaiseLength), M::ShieldRaise);
}

}  // namespace contentgen
