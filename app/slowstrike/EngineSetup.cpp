#include "EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Cameras.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/timeline/TimelineSystem.h"

EngineSetup SetUpEngine(engine::FrameLoop& loop, std::shared_ptr<engine::GraphicsContext> context) {
    EngineSetup setup;
    loop.AddSystem(engine::FrameLoop::Phase::Input, "resources", [] { engine::Resources::Pump(); });
    engine::RegisterPhysics(loop);
    engine::RegisterTimeline(loop);
    engine::RegisterAnimation(loop);
    engine::RegisterCameras(loop);
    if (context) {
        setup.renderer = std::make_unique<engine::RenderSystem>(std::move(context));
        engine::RegisterRender(loop, *setup.renderer);
    }
    return setup;
}
