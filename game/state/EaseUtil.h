#pragma once

#include <functional>

#include "Engine.h"

// Step routines that report an eased progress 0..1 once per frame until the duration is over.
// Every run ends with the value 1; a null callback is allowed.
class EaseUtil {
public:
    using OnUpdate = std::function<void(float)>;

    static Routine CoLerp(float duration, OnUpdate onUpdate, bool realTime = false);
    static Routine CoInCubic(float duration, OnUpdate onUpdate);
    static Routine CoOutCubic(float duration, OnUpdate onUpdate);
    static Routine CoInQuint(float duration, OnUpdate onUpdate);
    static Routine CoOutQuint(float duration, OnUpdate onUpdate);

private:
    static Routine CoEase(float duration, OnUpdate onUpdate, bool realTime, float (*ease)(float));
};
