#pragma once

#include <memory>
#include <vector>

#include "Engine.h"

// Steps a stack of step routines by hand, once per call. The routine on top runs; a routine it
// yields is pushed and takes its first step in the same call; a routine that finishes is popped
// and the one below resumes in the same call. Only a yielded null waits for the next call.
class ManualCoroutine {
public:
    ManualCoroutine(Routine routine, bool moveNext);

    // True while there is work left that waits for the next frame; false once the stack is
    // empty, or stalled on a null routine. Errors inside a routine propagate to the caller.
    bool MoveNext();

    // Waits until more than `duration` seconds of scaled (or, with realtime, real) time passed.
    static Routine CoWait(float duration, bool realtime = false);
    // Runs the routines side by side and finishes when all have finished.
    static Routine CoWaitAll(std::vector<Routine> routines);
    template <typename... Routines>
    static Routine CoWaitAll(Routine first, Routines... rest) {
        std::vector<Routine> routines;
        routines.push_back(std::move(first));
        (routines.push_back(std::move(rest)), ...);
        return CoWaitAll(std::move(routines));
    }
    static Routine CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>> coroutines);

private:
    std::vector<Routine> _coroutines;
};
