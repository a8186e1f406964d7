#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// A camera placement that the brain can make live. Without targets the view is the object's
// own transform; a follow target places it at the target plus a world-space offset, a look-at
// target turns it towards the target plus an offset. Listeners on the same object add shake.
class VirtualCamera : public Behaviour {
public:
    int m_Priority = 10;
    Ref<Transform> m_Follow;
    Vector3 m_FollowOffset;
    Ref<Transform> m_LookAt;
    Vector3 m_LookAtOffset;
    float m_FieldOfView = 60.0f;

    static void DescribeType(TypeBuilder<VirtualCamera>& t) {
        t.Field("m_Priority", &VirtualCamera::m_Priority)
            .Field("m_Follow", &VirtualCamera::m_Follow)
            .Field("m_FollowOffset", &VirtualCamera::m_FollowOffset)
            .Field("m_LookAt", &VirtualCamera::m_LookAt)
            .Field("m_LookAtOffset", &VirtualCamera::m_LookAtOffset)
            .Field("m_FieldOfView", &VirtualCamera::m_FieldOfView);
    }

    // The view this camera asks for now, shake included.
    CameraState State() const;
    // Grows each time a camera becomes active; the later one wins a tie of priorities.
    std::uint64_t activationSequence() const { return activationSequence_; }

    // The active camera of highest priority, the most recently activated among equals.
    static VirtualCamera* Live();
    static std::vector<VirtualCamera*> ActiveCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t activationSequence_ = 0;
};

}  // namespace engine
