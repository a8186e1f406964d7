#pragma once

#include <functional>
#include <vector>

#include "contentgen/IdlePose.h"
#include "contentgen/JsonText.h"

namespace contentgen {

// A clip keyed from whole poses at the given times (seconds, ascending): the hips' position as the
// root path, and the rotation keys of every bone that turns away from the T-pose at some key.
Json PoseClipJson(float length, bool loop, const std::vector<float>& keyTimes,
                  const std::function<SkeletonPose(float time)>& poseAt);

// Times from 0 to length in count - 1 equal steps.
std::vector<float> EvenKeyTimes(float length, int count);

}  // namespace contentgen
