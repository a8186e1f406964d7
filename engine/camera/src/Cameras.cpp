/*
 * Makes the camera components known to the type registry and hooks the camera brains into the
 * frame loop. Brains are updated in two separate systems, one for each update method, so a brain
 * can follow either the frame or the fixed steps.
 */
#include "engine/camera/Cameras.h"

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CinemachineImpulseSource.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/SmoothPath.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/FrameLoop.h"

namespace engine {

void RegisterCameraTypes() {
    auto& registry = TypeRegistry::instance();
    // One type stands for the whole group, since they are registered together; a repeated call
    // therefore changes nothing.
    if (registry.Find("CameraBrain"))
        return;
    registry.Register<VirtualCamera, Behaviour>("VirtualCamera");
    registry.Register<CameraBrain, Behaviour>("CameraBrain");
    registry.Register<CameraPath, Component>("CameraPath");
    registry.Register<SmoothPath, CameraPath>("SmoothPath");
    registry.Register<DollyCart, Behaviour>("DollyCart");
    registry.Register<CinemachineImpulseSource, Component>("CinemachineImpulseSource");
    registry.Register<ImpulseListener, Component>("ImpulseListener");
}

void RegisterCameras(FrameLoop& loop) {
    // This phase comes after LateUpdate, so the brains see objects where that frame's scripts left
    // them.
    loop.AddSystem(FrameLoop::Phase::CameraBrain, "camera.brains",
                   [] { CameraBrain::UpdateBrains(CameraBrain::UpdateMethod::LateUpdate); });
    loop.AddSystem(FrameLoop::Phase::FixedStep, "camera.brains.fixed",
                   [] { CameraBrain::UpdateBrains(CameraBrain::UpdateMethod::FixedUpdate); });
}

}  // namespace engine
