#include "EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Resources.h"
#include "engine/camera/Cameras.h"
#include "engine/ik/IkSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/timeline/TimelineSystem.h"

void SetUpEngine(engine::FrameLoop& loop) {
    loop.AddSystem(engine::FrameLoop::Phase::Input, "resources", [] { engine::Resources::Pump(); });
    engine::RegisterPhysics(loop);
    engine::RegisterTimeline(loop);
    engine::RegisterAnimation(loop);
    engine::RegisterIk(loop);
    engine::RegisterCameras(loop);
}
