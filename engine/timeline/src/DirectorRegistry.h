#pragma once

#include <vector>

#include "engine/timeline/PlayableDirector.h"

namespace engine::detail {

// Directors enabled in a running scene, in the order they were enabled.
void AddLiveDirector(PlayableDirector* director);
void RemoveLiveDirector(PlayableDirector* director);
std::vector<Ref<PlayableDirector>> LiveDirectors(const Scene& scene);

}  // namespace engine::detail
