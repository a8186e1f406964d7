/*
 * Turns the time elapsed in a blend into a weight for the incoming camera, and picks which blend a
 * pair of cameras gets.
 */
#include "engine/camera/CameraBlend.h"

namespace engine {

float CameraBlendDefinition::Weight(float elapsed) const {
    if (IsCut())
        return 1.0f;
    // IsCut has already ruled out a zero or negative m_Time, so the division is sound.
    float t = Mathf::Clamp01(elapsed / m_Time);
    switch (m_Style) {
        case Style::Cut:
            return 1.0f;
        case Style::EaseInOut:
            // Slow at both ends: t = 0.25 gives 0.15625.
            return t * t * (3.0f - 2.0f * t);
        case Style::EaseIn:
            return t * t;
        case Style::EaseOut:
            return t * (2.0f - t);
        case Style::HardIn:
            return t * t * t;
        case Style::HardOut: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Style::Linear:
            return t;
    }
    return t;
}

CameraBlendDefinition FindBlend(const std::vector<CustomCameraBlend>& blends, const std::string& from,
                                const std::string& to, const CameraBlendDefinition& fallback) {
    const CustomCameraBlend* best = nullptr;
    int bestScore = 0;
    for (const CustomCameraBlend& entry : blends) {
        bool fromMatches = entry.m_From.empty() || entry.m_From == from;
        bool toMatches = entry.m_To.empty() || entry.m_To == to;
        if (!fromMatches || !toMatches)
            continue;
        // Both names score 4, the outgoing alone 3, the incoming alone 2, and an entry open on
        // both sides 1, which still beats the fallback.
        int score = 1 + (entry.m_From.empty() ? 0 : 2) + (entry.m_To.empty() ? 0 : 1);
        // Strictly greater, so the earlier of two equal entries wins.
        if (score > bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    return best ? best->m_Blend : fallback;
}

}  // namespace engine
