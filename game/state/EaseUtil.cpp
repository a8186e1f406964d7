/*
 * Runs eased progress over time: each public routine passes its curve to CoEase, which measures
 * the time, applies the curve and calls the callback once per frame.
 */
#include "state/EaseUtil.h"

namespace {

float Linear(float p) {
    return p;
}
float InCubic(float p) {
    return p * p * p;
}
// The cubic curve mirrored, fast at first and slow at the end: 0.5 gives 0.875, where InCubic
// gives 0.125.
float OutCubic(float p) {
    float q = 1.0f - p;
    return 1.0f - q * q * q;
}
float InQuint(float p) {
    return p * p * p * p * p;
}
float OutQuint(float p) {
    float q = 1.0f - p;
    return 1.0f - q * q * q * q * q;
}

}  // namespace

Routine EaseUtil::CoEase(float duration, OnUpdate onUpdate, bool realTime, float (*ease)(float)) {
    // Keeps the division below away from zero and still reports the final value, without waiting a
    // frame.
    if (duration <= 0.0f) {
        if (onUpdate)
            onUpdate(1.0f);
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += realTime ? Time::unscaledDeltaTime : Time::deltaTime;
        // Clamped so that an overshooting frame ends exactly at 1: with duration 0.5 and frames of
        // 0.2, p runs 0.4, 0.8, 1.
        float p = Mathf::Min(elapsed / duration, 1.0f);
        if (onUpdate)
            onUpdate(ease(p));
        co_yield nullptr;
    }
}

Routine EaseUtil::CoLerp(float duration, OnUpdate onUpdate, bool realTime) {
    return CoEase(duration, std::move(onUpdate), realTime, Linear);
}
Routine EaseUtil::CoInCubic(float duration, OnUpdate onUpdate) {
    return CoEase(duration, std::move(onUpdate), false, InCubic);
}
Routine EaseUtil::CoOutCubic(float duration, OnUpdate onUpdate) {
    return CoEase(duration, std::move(onUpdate), false, OutCubic);
}
Routine EaseUtil::CoInQuint(float duration, OnUpdate onUpdate) {
    return CoEase(duration, std::move(onUpdate), false, InQuint);
}
Routine EaseUtil::CoOutQuint(float duration, OnUpdate onUpdate) {
    return CoEase(duration, std::move(onUpdate), false, OutQuint);
}
