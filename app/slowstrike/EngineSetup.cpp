#include "EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Cameras.h"
#include "engine/ik/IkSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/timeline/TimelineSystem.h"

namespace {

// An animator is on screen when the main camera can see one of its renderers. Without a camera,
// or with nothing rendered under it, there is nothing to judge by and it counts as seen.
bool AnimatorOnScreen(const engine::Animator& animator) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return true;
    bool anyRenderer = false;
    for (engine::Renderer* renderer : animator.gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        if (!renderer->enabled())
            continue;
        anyRenderer = true;
        if (camera->CanSee(renderer->bounds()))
            return true;
    }
    return !anyRenderer;
}

}  // namespace

void SetUpEngine(engine::FrameLoop& loop) {
    engine::Animator::visibilityTest = AnimatorOnScreen;
    loop.AddSystem(engine::FrameLoop::Phase::Input, "resources", [] { engine::Resources::Pump(); });
    engine::RegisterPhysics(loop);
    engine::RegisterTimeline(loop);
    engine::RegisterAnimation(loop);
    engine::RegisterIk(loop);
    engine::RegisterCameras(loop);
}
