#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/runtime/FrameProfiler.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// The share of the frame each phase's systems stand for. Input and the end of the frame hold only
// small systems (resources, pointer events), which count as other work or time themselves.
FramePhase ProfiledAs(FrameLoop::Phase phase) {
    switch (phase) {
        case FrameLoop::Phase::FixedStep:
            return FramePhase::Physics;
        case FrameLoop::Phase::Update:
            return FramePhase::Timeline;
        case FrameLoop::Phase::Animation:
            return FramePhase::Animation;
        case FrameLoop::Phase::Ik:
            return FramePhase::Ik;
        case FrameLoop::Phase::CameraBrain:
            return FramePhase::Cameras;
        case FrameLoop::Phase::Render:
            return FramePhase::Render;
        default:
            return FramePhase::Other;
    }
}

}  // namespace

void FrameLoop::AddSystem(Phase phase, std::string name, std::function<void()> run) {
    systems_.push_back({phase, std::move(name), std::move(run)});
}

void FrameLoop::RemoveSystem(const std::string& name) {
    std::erase_if(systems_, [&](const System& s) { return s.name == name; });
}

void FrameLoop::RunPhase(Phase phase) {
    FrameProfiler::Scope profiled(ProfiledAs(phase));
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

// As many steps as the frame's own time asks for and one more, so that time owed from earlier
// frames is worked off a step per frame. The game scales the fixed step with the time scale: when
// time slows down, the time still owed at the old step would otherwise be paid at once in a burst
// of tiny steps (up to the cap), each costing a whole physics step, in the very frame that slows.
int FrameLoop::StepsAllowed(float frameDelta) const {
    if (!(Time::fixedDeltaTime > 0.0f))
        return maxFixedStepsPerFrame;
    float asked = std::ceil(frameDelta / Time::fixedDeltaTime);
    if (!(asked < static_cast<float>(maxFixedStepsPerFrame)))
        return maxFixedStepsPerFrame;
    return std::min(maxFixedStepsPerFrame, static_cast<int>(asked) + 1);
}

void FrameLoop::RunFixedSteps() {
    // The behaviours' fixed updates belong with the physics step they prepare.
    FrameProfiler::Scope profiled(FramePhase::Physics);
    fixedAccumulator_ += Time::deltaTime;
    float frameDelta = Time::deltaTime;
    int steps = 0;
    int allowed = StepsAllowed(frameDelta);
    while (fixedAccumulator_ >= Time::fixedDeltaTime && steps < allowed) {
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
    FrameProfiler::BeginFrame();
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
    FrameProfiler::EndFrame();
}

}  // namespace engine
