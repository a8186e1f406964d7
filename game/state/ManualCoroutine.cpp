/*
 * Runs routines by hand on a stack whose top is the innermost one. MoveNext advances that top
 * until it yields null, which ends the step, and goes back to the outer routine when a nested one
 * finishes. CoWait and CoWaitAll are routines to yield or run this way.
 */
#include "state/ManualCoroutine.h"

ManualCoroutine::ManualCoroutine(Routine routine, bool moveNext) {
    _coroutines.push_back(std::move(routine));
    if (moveNext)
        MoveNext();
}

bool ManualCoroutine::MoveNext() {
    while (!_coroutines.empty()) {
        // An empty routine on top ends the step as finished and stays on the stack.
        if (!_coroutines.back())
            return false;
        if (!_coroutines.back().MoveNext()) {
            // The outer routine goes on within the same call, so a finished nested routine costs
            // no extra frame.
            _coroutines.pop_back();
            continue;
        }
        Routine& top = _coroutines.back();
        if (top.YieldedNull())
            return true;
        if (top.YieldedRoutine()) {
            // Taken out before the push, since growing the vector may move its elements and leave
            // `top` dangling.
            Routine nested = top.TakeNested();
            _coroutines.push_back(std::move(nested));
        }
        // Any other value: advance the same routine again at once.
    }
    return false;
}

Routine ManualCoroutine::CoWait(float duration, bool realtime) {
    float elapsed = 0.0f;
    // The test comes before the addition, so a duration of 0 still waits one frame.
    while (elapsed <= duration) {
        elapsed += realtime ? Time::unscaledDeltaTime : Time::deltaTime;
        co_yield nullptr;
    }
}

Routine ManualCoroutine::CoWaitAll(std::vector<Routine> routines) {
    std::vector<std::shared_ptr<ManualCoroutine>> coroutines;
    // Passing true makes each routine take its first step here, before the wait begins.
    for (Routine& routine : routines)
        coroutines.push_back(std::make_shared<ManualCoroutine>(std::move(routine), true));
    co_yield CoWaitAll(std::move(coroutines));
}

Routine ManualCoroutine::CoWaitAll(std::vector<std::shared_ptr<ManualCoroutine>> coroutines) {
    while (true) {
        bool allDone = true;
        // No early exit: each coroutine must advance in every round, and a finished one just
        // returns false again. An empty list completes without waiting a frame.
        for (auto& coroutine : coroutines)
            if (coroutine->MoveNext())
                allDone = false;
        if (allDone)
            co_return;
        co_yield nullptr;
    }
}
