#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Behaviour;

// The engine's own routine runner. A started routine takes its first step at once; a routine
// that yields nothing continues next frame after the updates, one that yields WaitForEndOfFrame
// continues after rendering, and one that yields another routine waits for it to finish.
// Any other yielded value waits a frame too. Routines end with their owner; an exception
// thrown by one is logged and ends that routine only.
class RoutineScheduler {
public:
    std::uint64_t Start(Behaviour* owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Behaviour* owner);
    // Continues the routines waiting for the next frame (after Update).
    void RunFrameRoutines();
    // Continues the routines waiting for the end of the frame.
    void RunEndOfFrameRoutines();
    size_t runningCount() const;

private:
    enum class Wait { NextFrame, EndOfFrame, Done };
    struct Running {
        std::uint64_t id;
        Ref<Behaviour> owner;
        std::vector<Routine> stack;
        Wait wait = Wait::NextFrame;
        int readyFrame = 0;  // a routine that paused for a frame continues no earlier than this
        bool stopped = false;
    };
    // Steps the routine until it waits; returns what it waits for.
    static Wait Step(Running& running);
    void RunWaiting(Wait wait);

    std::vector<std::unique_ptr<Running>> running_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
