/*
 * Tracks the enabled virtual cameras, picks the live one and computes the view a camera asks for.
 * OnEnable and OnDisable maintain a shared registry, from which Live chooses by priority and then
 * by latest activation.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>

#include "engine/camera/ImpulseListener.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Ref<VirtualCamera>>& Registry() {
    static std::vector<Ref<VirtualCamera>> cameras;
    return cameras;
}
std::uint64_t nextSequence = 1;
}  // namespace

void VirtualCamera::OnEnable() {
    // Taken anew at each enable, so switching a camera off and on again puts it ahead of others of
    // equal priority.
    activationSequence_ = nextSequence++;
    Registry().push_back(this);
}

void VirtualCamera::OnDisable() {
    // Entries whose camera is gone are cleared out along with this one.
    std::erase_if(Registry(),
                  [this](const Ref<VirtualCamera>& camera) { return !camera || camera.get() == this; });
}

std::vector<VirtualCamera*> VirtualCamera::ActiveCameras() {
    std::vector<VirtualCamera*> active;
    for (const Ref<VirtualCamera>& camera : Registry())
        if (camera && camera->isActiveAndEnabled())
            active.push_back(camera.get());
    return active;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : ActiveCameras()) {
        // With priorities 10, 20 and 20, the camera of the latter two that was enabled last wins.
        if (!live || camera->m_Priority > live->m_Priority ||
            (camera->m_Priority == live->m_Priority &&
             camera->activationSequence_ > live->activationSequence_))
            live = camera;
    }
    return live;
}

CameraState VirtualCamera::State() const {
    CameraState state;
    state.position = m_Follow ? m_Follow->position() + m_FollowOffset : transform()->position();
    state.rotation = transform()->rotation();
    if (m_LookAt) {
        Vector3 toTarget = m_LookAt->position() + m_LookAtOffset - state.position;
        // A target practically at the camera gives no usable direction, so the transform's own
        // rotation stays.
        if (toTarget.sqrMagnitude() > 1e-10f)
            state.rotation = Quaternion::LookRotation(toTarget, Vector3::up());
    }
    state.fieldOfView = m_FieldOfView;
    // The shake moves the view, not the aim: the look-at direction above is taken first.
    for (ImpulseListener* listener : GetComponents<ImpulseListener>())
        if (listener->enabled())
            state.position += listener->Displacement(state.position);
    return state;
}

}  // namespace engine
