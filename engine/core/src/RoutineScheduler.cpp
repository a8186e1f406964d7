/*
 * Runs routines step by step, resuming them at one of two points in the frame. Start takes the
 * first step at once; later passes of RunWaiting resume the entries whose wait matches and then
 * drop those that ended, were stopped or lost their owner. Each entry holds a stack, so a nested
 * routine runs to its end before the one that yielded it goes on.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

std::uint64_t RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine)
        return 0;
    auto running = std::make_unique<Running>();
    running->id = nextId_++;
    running->owner = owner;
    running->stack.push_back(std::move(routine));
    Running* raw = running.get();
    // The entry joins the list before its first step, so a StopAll made inside that step finds it.
    // The raw pointer survives growth of the vector because each entry is a separate allocation.
    running_.push_back(std::move(running));
    raw->wait = Step(*raw);
    raw->readyFrame = Time::frameCount + 1;
    return raw->id;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    // Stopping only marks the entry: erasing it here could free a routine that is being stepped.
    for (auto& running : running_)
        if (running->id == id)
            running->stopped = true;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& running : running_)
        if (running->owner.get() == owner)
            running->stopped = true;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(running_.begin(), running_.end(),
                                             [](auto& r) { return !r->stopped && r->wait != Wait::Done; }));
}

RoutineScheduler::Wait RoutineScheduler::Step(Running& running) {
    try {
        while (!running.stack.empty()) {
            if (running.stopped || !running.owner)
                return Wait::Done;
            Routine& top = running.stack.back();
            if (!top.MoveNext()) {
                // The routine below resumes within the same step, so a finished nested routine
                // costs no extra frame.
                running.stack.pop_back();
                continue;
            }
            if (top.YieldedRoutine()) {
                Routine nested = top.TakeNested();
                if (nested)
                    running.stack.push_back(std::move(nested));
                continue;
            }
            return top.YieldedEndOfFrame() ? Wait::EndOfFrame : Wait::NextFrame;
        }
    } catch (const std::exception& error) {
        // An exception at any depth ends the whole stack, not just the routine that threw.
        Log::Exception(error);
    }
    return Wait::Done;
}

void RoutineScheduler::RunWaiting(Wait wait) {
    // Routines started during the pass lie beyond count and have already taken their first step.
    size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Running& running = *running_[i];
        if (running.stopped || running.wait != wait)
            continue;
        // A plain yield in frame 10 waits for frame 11, while a yield for the end of the frame
        // made in frame 10 can resume in frame 10.
        if (wait == Wait::NextFrame && Time::frameCount < running.readyFrame)
            continue;
        running.wait = Step(running);
        running.readyFrame = Time::frameCount + 1;
    }
    std::erase_if(running_, [](auto& r) { return r->stopped || r->wait == Wait::Done || !r->owner; });
}

void RoutineScheduler::RunFrameRoutines() {
    RunWaiting(Wait::NextFrame);
}
void RoutineScheduler::RunEndOfFrameRoutines() {
    RunWaiting(Wait::EndOfFrame);
}

}  // namespace engine
