/*
 * Drives the real camera from whichever virtual camera is live. Enabled brains sit in a shared
 * registry, which UpdateBrains walks once per phase. Each update ages the running blend, then
 * checks for a change of live camera, then works out one view and writes it to the transform and
 * the field of view. live_ and blend_ carry the state from one update to the next, while the
 * output fields hold the last view, from which an interrupted blend sets off again.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/runtime/FrameProfiler.h"
#include "engine/runtime/Time.h"

#if SLOWSTRIKE_CAMERA_WITH_RENDER
#include "engine/render/Camera.h"
#endif

namespace engine {

namespace {
std::vector<Ref<CameraBrain>>& Registry() {
    static std::vector<Ref<CameraBrain>> brains;
    return brains;
}
}  // namespace

void CameraBrain::OnEnable() {
    restart_ = true;
    Registry().push_back(this);
}

void CameraBrain::OnDisable() {
    // Also sweeps out references whose brain is already gone.
    std::erase_if(Registry(),
                  [this](const Ref<CameraBrain>& brain) { return !brain || brain.get() == this; });
}

std::vector<CameraBrain*> CameraBrain::ActiveBrains() {
    // The callers get a list of their own, so a brain enabled or disabled during an update changes
    // the registry without upsetting their loop.
    std::vector<CameraBrain*> active;
    for (const Ref<CameraBrain>& brain : Registry())
        if (brain && brain->isActiveAndEnabled())
            active.push_back(brain.get());
    return active;
}

void CameraBrain::UpdateBrains(UpdateMethod phase) {
    for (CameraBrain* brain : ActiveBrains()) {
        UpdateMethod method = brain->m_UpdateMethod;
        if (method == UpdateMethod::SmartUpdate)
            method = UpdateMethod::LateUpdate;
        if (method != phase)
            continue;
        // Inside a fixed step deltaTime reads as the fixed step.
        brain->UpdateCameras(brain->m_IgnoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

void CameraBrain::ManualUpdate() {
    UpdateCameras(m_IgnoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
}

void CameraBrain::UpdateCameras(float deltaTime) {
    if (!isActiveAndEnabled())
        return;
    FrameProfiler::Scope profiled(FramePhase::Cameras);
    // Ageing comes before switching, so a blend begun in this update is shown at elapsed 0, where
    // its weight is 0 and the view still matches the outgoing one.
    AdvanceBlend(deltaTime);
    SwitchTo(VirtualCamera::Live());
    // With no live camera and no blend, the transform stays as it was and onCameraUpdated is not
    // called.
    if (live_ || blend_.active)
        Output(CurrentState());
}

float CameraBrain::BlendWeight() const {
    return blend_.active ? blend_.definition.Weight(blend_.elapsed) : 1.0f;
}

void CameraBrain::AdvanceBlend(float deltaTime) {
    if (!blend_.active)
        return;
    blend_.elapsed += deltaTime;
    if (blend_.elapsed >= blend_.definition.m_Time)
        blend_ = {};
}

void CameraBrain::SwitchTo(VirtualCamera* next) {
    if (restart_) {
        restart_ = false;
        live_ = next;
        blend_ = {};
        return;
    }
    // An unchanged live camera leaves a running blend to play on.
    if (next == live_.get())
        return;
    VirtualCamera* previous = live_.get();
    live_ = next;
    // A blend needs a camera at both ends; coming from or going to none cuts.
    if (!previous || !next) {
        blend_ = {};
        return;
    }
    CameraBlendDefinition definition =
        FindBlend(m_CustomBlends, previous->GetName(), next->GetName(), m_DefaultBlend);
    if (definition.IsCut()) {
        blend_ = {};
        return;
    }
    Blend blend;
    blend.active = true;
    blend.definition = definition;
    if (blend_.active) {
        // Interrupting a blend: start from where the view is now rather than jumping back.
        blend.fromState = output();
    } else {
        blend.from = previous;
        blend.fromState = previous->State();
    }
    blend_ = blend;
}

CameraState CameraBrain::CurrentState() {
    if (!blend_.active)
        return live_ ? live_->State() : output();
    // The outgoing camera is asked again at each update, so it can keep moving during the blend.
    // Once it is gone, fromState holds its last view.
    if (blend_.from)
        blend_.fromState = blend_.from->State();
    if (!live_)
        return blend_.fromState;
    return CameraState::Lerp(blend_.fromState, live_->State(), BlendWeight());
}

void CameraBrain::Output(const CameraState& state) {
    outputPosition = state.position;
    outputRotation = state.rotation;
    outputFieldOfView = state.fieldOfView;
    transform()->SetPositionAndRotation(outputPosition, outputRotation);
    WriteFieldOfView();
    // Called last, so the listener finds the transform and field of view already written.
    if (onCameraUpdated)
        onCameraUpdated(*this);
}

void CameraBrain::WriteFieldOfView() {
    if (fieldOfViewWriter) {
        fieldOfViewWriter(*gameObject(), outputFieldOfView);
        return;
    }
#if SLOWSTRIKE_CAMERA_WITH_RENDER
    if (auto* camera = GetComponent<Camera>())
        camera->fieldOfView = outputFieldOfView;
#endif
}

}  // namespace engine
