/*
 * Turns a position along a camera path, given in path units, distance or a 0 to 1 share of the
 * length, into a world position, tangent or orientation. Evaluation converts the input to path
 * units, standardizes it, asks the derived path for the local curve and applies the transform.
 * Distance conversions go through a cached table of summed chord lengths, rebuilt when the shape
 * or the resolution changes. A path without a shape falls back to the pose of its own transform.
 */
#include "engine/camera/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Serialization.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {
constexpr float kTinyLength = 1e-5f;

float Wrap(float value, float length) {
    float wrapped = Mathf::Repeat(value, length);
    // Repeat can return the length itself for values just below a multiple of it.
    return wrapped >= length ? 0.0f : wrapped;
}
}  // namespace

// A bad path is logged and the exception stops here, so the component lives on with its faulty
// settings and the methods below still have to cope with them.
void CameraPath::Awake() {
    try {
        Validate();
    } catch (const ContentError& error) {
        Log::Error(error.what());
    }
}

std::string CameraPath::ContentProblem() const {
    try {
        Validate();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// Problem names the faulty field and the complaint; an empty field name means the shape is fine. A
// shape fault takes precedence, so a bad resolution shows up only once the shape is in order.
void CameraPath::Validate() const {
    auto [field, what] = Problem();
    if (field.empty() && m_Resolution >= 1)
        return;
    if (field.empty()) {
        field = "m_Resolution";
        what = "must be at least 1";
    }
    std::string object = transform() ? transform()->PathFrom(nullptr) : GetName();
    throw ContentError("path \"" + object + "\": field \"" + field + "\": " + what);
}

float CameraPath::StandardizePos(float pathUnits) const {
    if (!std::isfinite(pathUnits))
        return MinPos();
    float length = MaxPos() - MinPos();
    if (length < kTinyLength)
        return MinPos();
    // With a range of 0 to 4, a looped path turns 5.5 into 1.5, -0.5 into 3.5 and 4 itself into 0.
    // An open path clamps the same inputs to 4, 0 and 4.
    if (Looped())
        return MinPos() + Wrap(pathUnits - MinPos(), length);
    return Mathf::Clamp(pathUnits, MinPos(), MaxPos());
}

float CameraPath::StandardizePathDistance(float distance) const {
    float length = PathLength();
    if (!std::isfinite(distance) || length < kTinyLength)
        return 0.0f;
    if (Looped())
        return Wrap(distance, length);
    return Mathf::Clamp(distance, 0.0f, length);
}

float CameraPath::StandardizeUnit(float position, PositionUnits units) const {
    switch (units) {
        case PositionUnits::PathUnits:
            return StandardizePos(position);
        case PositionUnits::Distance:
            return StandardizePathDistance(position);
        case PositionUnits::Normalized:
            if (!std::isfinite(position) || PathLength() < kTinyLength)
                return 0.0f;
            return Looped() ? Wrap(position, 1.0f) : Mathf::Clamp01(position);
    }
    return position;
}

float CameraPath::PathLength() const {
    RefreshDistanceTable();
    return cumulativeDistance_.empty() ? 0.0f : cumulativeDistance_.back();
}

float CameraPath::ToNativePathUnits(float position, PositionUnits units) const {
    switch (units) {
        case PositionUnits::PathUnits:
            // Passed on as given; the Evaluate methods standardize the result themselves.
            return position;
        case PositionUnits::Distance:
            return DistanceToPathUnits(StandardizePathDistance(position));
        case PositionUnits::Normalized:
            // On a path 20 long, 0.25 becomes distance 5, which the table then maps to path units.
            return DistanceToPathUnits(StandardizeUnit(position, units) * PathLength());
    }
    return position;
}

float CameraPath::FromPathNativeUnits(float pathUnits, PositionUnits units) const {
    switch (units) {
        case PositionUnits::PathUnits:
            return pathUnits;
        case PositionUnits::Distance:
            return PathUnitsToDistance(StandardizePos(pathUnits));
        case PositionUnits::Normalized: {
            float length = PathLength();
            // On a looped path MaxPos standardizes to MinPos, so the share returned there is 0,
            // not 1.
            return length < kTinyLength ? 0.0f : PathUnitsToDistance(StandardizePos(pathUnits)) / length;
        }
    }
    return pathUnits;
}

Vector3 CameraPath::EvaluatePosition(float position, PositionUnits units) const {
    if (!HasShape())
        return transform()->position();
    float pathUnits = StandardizePos(ToNativePathUnits(position, units));
    return transform()->TransformPoint(EvaluateLocalPosition(pathUnits));
}

Vector3 CameraPath::EvaluateTangent(float position, PositionUnits units) const {
    if (!HasShape())
        return transform()->forward();
    float pathUnits = StandardizePos(ToNativePathUnits(position, units));
    return transform()->TransformVector(EvaluateLocalTangent(pathUnits));
}

Quaternion CameraPath::EvaluateOrientation(float position, PositionUnits units) const {
    Quaternion pathRotation = transform()->rotation();
    if (!HasShape())
        return pathRotation;
    float pathUnits = StandardizePos(ToNativePathUnits(position, units));
    Vector3 tangent = transform()->TransformVector(EvaluateLocalTangent(pathUnits));
    // A tangent can vanish, for instance at a waypoint of a smooth path whose two neighbours
    // coincide, and then gives no direction to look along.
    if (tangent.sqrMagnitude() < kTinyLength * kTinyLength)
        return pathRotation;
    Quaternion look = Quaternion::LookRotation(tangent, pathRotation * Vector3::up());
    // Multiplying the roll on the right turns it about the view's own forward axis, so the view
    // keeps pointing along the tangent.
    return look * Quaternion::AngleAxis(EvaluateRoll(pathUnits), Vector3::forward());
}

// Builds the key from the current shape on each call and compares it with the cached one, so
// edited waypoints are noticed without anyone marking the path as changed. Entry i holds the
// length from the start to sample i, summed over straight chords in local space.
void CameraPath::RefreshDistanceTable() const {
    std::vector<float> key = ShapeKey();
    if (cacheValid_ && cachedResolution_ == m_Resolution && key == cachedKey_)
        return;
    // Recorded before the early return, so a path without a shape also counts as cached, with 0 as
    // its only table entry. Readers check for fewer than two entries before they use step_, which
    // is not updated in that case.
    cachedKey_ = std::move(key);
    cachedResolution_ = m_Resolution;
    cacheValid_ = true;
    cumulativeDistance_.assign(1, 0.0f);
    float span = MaxPos() - MinPos();
    if (!HasShape() || span < kTinyLength)
        return;
    int resolution = std::max(1, m_Resolution);
    // Rounding up keeps a step from exceeding 1 / resolution: a span of 2.5 at resolution 3 gives
    // 8 samples, 0.3125 apart.
    int samples = std::max(1, static_cast<int>(std::ceil(span * static_cast<float>(resolution))));
    step_ = span / static_cast<float>(samples);
    Vector3 previous = EvaluateLocalPosition(MinPos());
    for (int i = 1; i <= samples; ++i) {
        // The last sample of a looped path is its start again: evaluate it unwrapped.
        float pos = i == samples ? MaxPos() : MinPos() + step_ * static_cast<float>(i);
        Vector3 point = EvaluateLocalPosition(std::min(pos, MaxPos()));
        cumulativeDistance_.push_back(cumulativeDistance_.back() + Vector3::Distance(previous, point));
        previous = point;
    }
}

float CameraPath::PathUnitsToDistance(float pathUnits) const {
    RefreshDistanceTable();
    if (cumulativeDistance_.size() < 2)
        return 0.0f;
    float index = (pathUnits - MinPos()) / step_;
    // With a step of 0.05, 1.02 units past MinPos give index 20.4, so the result lies 0.4 of the
    // way from entry 20 to 21. Stopping at size - 2 keeps below + 1 inside the table; MaxPos then
    // uses the last pair with fraction 1.
    int below = Mathf::Clamp(static_cast<int>(std::floor(index)), 0,
                             static_cast<int>(cumulativeDistance_.size()) - 2);
    float fraction = Mathf::Clamp01(index - static_cast<float>(below));
    return Mathf::Lerp(cumulativeDistance_[below], cumulativeDistance_[below + 1], fraction);
}

float CameraPath::DistanceToPathUnits(float distance) const {
    RefreshDistanceTable();
    if (cumulativeDistance_.size() < 2)
        return MinPos();
    // Chord lengths are not negative, so the table is sorted as the search requires. For entries
    // 0, 2, 4 and a step of 0.5, distance 3 finds the 4 at index 2, lies halfway between 2 and 4,
    // and gives 0.5 * (1 + 0.5) = 0.75 units past MinPos.
    auto upper = std::upper_bound(cumulativeDistance_.begin(), cumulativeDistance_.end(), distance);
    // The full length has no larger entry, so it lands here and yields the exact end.
    if (upper == cumulativeDistance_.end())
        return MaxPos();
    if (upper == cumulativeDistance_.begin())
        return MinPos();
    size_t above = static_cast<size_t>(upper - cumulativeDistance_.begin());
    float from = cumulativeDistance_[above - 1];
    float to = cumulativeDistance_[above];
    float fraction = to - from > 0.0f ? (distance - from) / (to - from) : 0.0f;
    return MinPos() + step_ * (static_cast<float>(above - 1) + fraction);
}

}  // namespace engine
