#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

// One frame in the engine's fixed order:
// work posted to the main thread -> input -> fixed steps for the accumulated scaled time (FixedUpdate, then
// the physics step)
// -> Update -> routines waiting a frame -> animation -> IK -> LateUpdate -> camera brain
// -> render -> routines waiting for the end of the frame -> destroy queue.
// Facilities outside core (input, physics, animation, ...) hook in as systems of a phase.
class FrameLoop {
public:
    enum class Phase { Input, FixedStep, Update, Animation, Ik, CameraBrain, Render, EndOfFrame };

    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    void AddSystem(Phase phase, std::string name, std::function<void()> run);
    void RemoveSystem(const std::string& name);

    // Runs one frame that lasted realSeconds of wall-clock time.
    void RunFrame(float realSeconds);

    int maxFixedStepsPerFrame = 8;
    Scene& scene() { return scene_; }

private:
    struct System {
        Phase phase;
        std::string name;
        std::function<void()> run;
    };
    void RunPhase(Phase phase);
    void RunFixedSteps();
    int StepsAllowed(float frameDelta) const;

    Scene& scene_;
    std::vector<System> systems_;
    float fixedAccumulator_ = 0.0f;
};

}  // namespace engine
