#pragma once

#include <vector>

#include "engine/animation/Animator.h"

namespace engine::detail {

// Animators that are enabled in a running scene, in the order they were enabled.
void AddLiveAnimator(Animator* animator);
void RemoveLiveAnimator(Animator* animator);
std::vector<Ref<Animator>> LiveAnimators(const Scene& scene);

}  // namespace engine::detail
