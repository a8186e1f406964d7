#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/timeline/TrackAsset.h"

namespace engine {

// Keyed local position and rotation of a bound object, linear and spherical between keys,
// holding the first and last key outside them. A channel without keys is left alone.
class TransformTrack : public TrackAsset {
public:
    struct PositionKey {
        double time = 0.0;
        Vector3 value;
    };
    struct RotationKey {
        double time = 0.0;
        Quaternion value;
    };

    using TrackAsset::TrackAsset;
    const char* kind() const override { return "Transform"; }

    // Keys must come in non-decreasing, finite time order; throws std::invalid_argument.
    void SetPositionKeys(std::vector<PositionKey> keys);
    void SetRotationKeys(std::vector<RotationKey> keys);

    double end() const override;
    void Evaluate(double time, double duration, TrackBindings& bindings) const override;

private:
    std::vector<PositionKey> positions_;
    std::vector<RotationKey> rotations_;
};

}  // namespace engine
