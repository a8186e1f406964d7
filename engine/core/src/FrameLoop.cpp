#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Time.h"

namespace engine {

void FrameLoop::AddSystem(Phase phase, std::string name, std::function<void()> run) {
    systems_.push_back({phase, std::move(name), std::move(run)});
}

void FrameLoop::RemoveSystem(const std::string& name) {
    std::erase_if(systems_, [&](const System& s) { return s.name == name; });
}

void FrameLoop::RunPhase(Phase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != phase)
            continue;
        try {
            systems_[i].run();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void FrameLoop::RunFixedSteps() {
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedDeltaTime && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        // Inside a fixed step the frame delta reads as the fixed step.
        Time::deltaTime = Time::fixedDeltaTime;
        scene_.RunFixedUpdate();
        RunPhase(Phase::FixedStep);
        ++steps;
    }
    // Time beyond the cap is dropped rather than piling up into a spiral of catch-up steps.
    if (steps == maxFixedStepsPerFrame && fixedAccumulator_ > Time::fixedDeltaTime)
        fixedAccumulator_ = 0.0f;
    Time::deltaTime = frameDelta;
}

void FrameLoop::RunFrame(float realSeconds) {
    Time::Advance(realSeconds);
    Log::DeliverQueued();
    MainThread::RunPosted();
    RunPhase(Phase::Input);
    RunFixedSteps();
    scene_.RunUpdate();
    RunPhase(Phase::Update);
    scene_.routines().RunFrameRoutines();
    RunPhase(Phase::Animation);
    RunPhase(Phase::Ik);
    scene_.RunLateUpdate();
    RunPhase(Phase::CameraBrain);
    RunPhase(Phase::Render);
    scene_.routines().RunEndOfFrameRoutines();
    RunPhase(Phase::EndOfFrame);
    scene_.FlushDestroyQueue();
}

}  // namespace engine
