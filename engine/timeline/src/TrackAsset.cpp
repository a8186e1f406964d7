/*
 * Keeps a track's markers sorted by time, so its end is the last marker's time.
 */
#include "engine/timeline/TrackAsset.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void TrackAsset::AddMarker(Marker marker) {
    if (!std::isfinite(marker.time) || marker.time < 0.0)
        throw std::invalid_argument("a marker time must be a finite number >= 0");
    // Equal times keep insertion order: adding 2 to 1, 2, 3 inserts at index 2, after the existing
    // 2.
    auto at = std::upper_bound(markers_.begin(), markers_.end(), marker.time,
                               [](double t, const Marker& m) { return t < m.time; });
    markers_.insert(at, std::move(marker));
}

double TrackAsset::end() const {
    return markers_.empty() ? 0.0 : markers_.back().time;
}

}  // namespace engine
