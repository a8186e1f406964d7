#include "EngineSetup.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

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

// The renderers under each animator, active or not, kept until the hierarchy changes anywhere: most
// frames change nothing, and collecting them means a walk and a type test per component.
const std::vector<engine::Renderer*>& RenderersUnder(const engine::Animator& animator) {
    static std::uint64_t version = ~std::uint64_t{0};
    static std::unordered_map<const engine::Animator*, std::vector<engine::Renderer*>> cache;
    if (version != engine::Transform::hierarchyVersion()) {
        cache.clear();
        version = engine::Transform::hierarchyVersion();
    }
    auto [entry, added] = cache.try_emplace(&animator);
    if (added)
        entry->second = animator.gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    return entry->second;
}

// An animator is on screen when the main camera can see one of its renderers. Without a camera,
// or with nothing rendered under it, there is nothing to judge by and it counts as seen.
bool AnimatorOnScreen(const engine::Animator& animator) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return true;
    bool anyRenderer = false;
    for (engine::Renderer* renderer : RenderersUnder(animator)) {
        if (!renderer->isActiveAndEnabled())  // switching objects on and off keeps the list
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
