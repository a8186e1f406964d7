#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// How the view moves from one virtual camera to the next.
struct CameraBlendDefinition {
    enum class Style { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, HardIn = 4, HardOut = 5, Linear = 6 };

    Style m_Style = Style::EaseInOut;
    // Seconds.
    float m_Time = 2.0f;

    static void DescribeFields(RecordFields<CameraBlendDefinition>& f) {
        f.Field("m_Style", &CameraBlendDefinition::m_Style)
            .Field("m_Time", &CameraBlendDefinition::m_Time)
            .Within(0.0, kMaxContentSeconds);
    }

    bool IsCut() const { return m_Style == Style::Cut || m_Time <= 0.0f; }
    // Blend weight of the incoming camera after `elapsed` seconds, from 0 to 1.
    float Weight(float elapsed) const;
};

// A blend for one pair of cameras, by the names of their objects; an empty name stands for
// any camera.
struct CustomCameraBlend {
    std::string m_From;
    std::string m_To;
    CameraBlendDefinition m_Blend;

    static void DescribeFields(RecordFields<CustomCameraBlend>& f) {
        f.Field("m_From", &CustomCameraBlend::m_From)
            .Field("m_To", &CustomCameraBlend::m_To)
            .Field("m_Blend", &CustomCameraBlend::m_Blend);
    }
};

// The most specific entry for the pair wins: both names, then the outgoing name alone, then the
// incoming name alone, then `fallback`.
CameraBlendDefinition FindBlend(const std::vector<CustomCameraBlend>& blends, const std::string& from,
                                const std::string& to, const CameraBlendDefinition& fallback);

}  // namespace engine
