/*
 * Combines two partial poses, in which a missing entry means that the pose says nothing about that
 * bone or the root position.
 */
#include "engine/animation/HumanPose.h"

namespace engine {
namespace {

// The weight counts only when both sides have a value. A value present on one side passes through
// whole, even at a weight of 0 or 1 that favours the other side.
template <typename T, typename Mix>
std::optional<T> BlendOptional(const std::optional<T>& a, const std::optional<T>& b, float weight, Mix mix) {
    if (a && b)
        return mix(*a, *b, weight);
    return a ? a : b;
}

}  // namespace

HumanPose HumanPose::Over(const HumanPose& base) const {
    HumanPose out = *this;
    for (size_t i = 0; i < out.rotations.size(); ++i)
        if (!out.rotations[i])
            out.rotations[i] = base.rotations[i];
    if (!out.rootPosition)
        out.rootPosition = base.rootPosition;
    return out;
}

HumanPose HumanPose::Blend(const HumanPose& a, const HumanPose& b, float weight) {
    HumanPose out;
    for (size_t i = 0; i < out.rotations.size(); ++i)
        out.rotations[i] = BlendOptional(a.rotations[i], b.rotations[i], weight, Quaternion::Slerp);
    out.rootPosition = BlendOptional(a.rootPosition, b.rootPosition, weight, Vector3::Lerp);
    return out;
}

}  // namespace engine
