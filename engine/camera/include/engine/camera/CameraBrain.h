#pragma once

#include <functional>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Sits on the real camera's object and moves it to the live virtual camera, blending when the
// live camera changes. Disabling and enabling it restarts it: the next update cuts straight to
// whichever camera is live then.
class CameraBrain : public Behaviour {
public:
    // When the brain updates: in each fixed step, after the late update, automatically (after
    // the late update too: every target here moves in the variable-rate phases), or only when
    // ManualUpdate is called.
    enum class UpdateMethod { FixedUpdate = 0, LateUpdate = 1, SmartUpdate = 2, ManualUpdate = 3 };

    UpdateMethod m_UpdateMethod = UpdateMethod::SmartUpdate;
    // Blends run on real time rather than game time.
    bool m_IgnoreTimeScale = false;
    CameraBlendDefinition m_DefaultBlend;
    std::vector<CustomCameraBlend> m_CustomBlends;

    static void DescribeType(TypeBuilder<CameraBrain>& t) {
        t.Field("m_UpdateMethod", &CameraBrain::m_UpdateMethod)
            .Field("m_IgnoreTimeScale", &CameraBrain::m_IgnoreTimeScale)
            .Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend)
            .Field("m_CustomBlends", &CameraBrain::m_CustomBlends);
    }

    // The result of the last update, also written to this object's transform.
    Vector3 outputPosition;
    Quaternion outputRotation;
    float outputFieldOfView = 60.0f;
    // Called after every update that produced a view.
    std::function<void(const CameraBrain&)> onCameraUpdated;
    // Replaces the default hand-over of the field of view to the renderer's camera on the same
    // object (builds without the renderer have only this way).
    static inline std::function<void(GameObject& cameraObject, float fieldOfView)> fieldOfViewWriter;

    // One update now, whatever the update method.
    void ManualUpdate();
    void UpdateCameras(float deltaTime);

    VirtualCamera* ActiveVirtualCamera() const { return live_.get(); }
    bool IsBlending() const { return blend_.active; }
    // Weight of the incoming camera in the running blend (1 when not blending).
    float BlendWeight() const;
    CameraState output() const { return {outputPosition, outputRotation, outputFieldOfView}; }

    static std::vector<CameraBrain*> ActiveBrains();
    // Updates every active brain driven by the given phase (FixedUpdate for the fixed step,
    // LateUpdate for the camera-brain phase, which also runs the automatic ones).
    static void UpdateBrains(UpdateMethod phase);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Blend {
        bool active = false;
        // The outgoing camera; when it is gone (or the blend interrupted another blend) the view
        // it last gave stands still in fromState.
        Ref<VirtualCamera> from;
        CameraState fromState;
        CameraBlendDefinition definition;
        float elapsed = 0.0f;
    };

    void AdvanceBlend(float deltaTime);
    void SwitchTo(VirtualCamera* next);
    CameraState CurrentState();
    void Output(const CameraState& state);
    void WriteFieldOfView();

    Ref<VirtualCamera> live_;
    Blend blend_;
    bool restart_ = true;
};

}  // namespace engine
