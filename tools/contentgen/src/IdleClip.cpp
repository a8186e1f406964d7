// The idle: the fighting stance breathing once every two seconds, looping.
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/IdlePose.h"
#include "contentgen/PoseClip.h"

namespace contentgen {
namespace {

constexpr float kLength = 2.0f;
constexpr int kKeyCount = 9;  // the last key repeats the first, so the loop closes exactly

float BreathAt(float time) {
    return 0.5f - 0.5f * std::cos(2.0f * engine::Mathf::PI * time / kLength);
}

}  // namespace

Json IdleClipJson() {
    return PoseClipJson(kLength, true, EvenKeyTimes(kLength, kKeyCount),
                        [](float time) { return FightingStance(BreathAt(time)); });
}

}  // namespace contentgen
