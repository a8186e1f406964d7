/*
 * Mixes sounds into a fixed-length stereo buffer that acts as a loop, so writes beyond either end
 * wrap round. Samples add up in double precision without limiting. Peak and Scale allow levelling
 * before Interleaved narrows the result to float.
 */
#include "soundgen/StereoTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

StereoTrack::StereoTrack(int sampleRate, std::int64_t frames)
    : _sampleRate(sampleRate), _left(static_cast<size_t>(frames)), _right(static_cast<size_t>(frames)) {}

std::int64_t StereoTrack::FrameAt(double seconds) const {
    return std::llround(seconds * _sampleRate);
}

size_t StereoTrack::Wrap(std::int64_t frame) const {
    const auto count = frames();
    // The remainder keeps the dividend's sign, so adding count and reducing again turns -1 into
    // count - 1. An empty track would divide by zero.
    return static_cast<size_t>(((frame % count) + count) % count);
}

void StereoTrack::Add(std::int64_t frame, double sample, double pan) {
    // Maps pan -1..1 to 0..pi/2 for constant power: centre gives pi/4, about 0.707 per side.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    AddStereo(frame, sample * std::cos(angle), sample * std::sin(angle));
}

void StereoTrack::AddStereo(std::int64_t frame, double left, double right) {
    const size_t at = Wrap(frame);
    _left[at] += left;
    _right[at] += right;
}

double StereoTrack::Peak() const {
    double peak = 0.0;
    for (size_t i = 0; i < _left.size(); ++i) {
        peak = std::max({peak, std::fabs(_left[i]), std::fabs(_right[i])});
    }
    return peak;
}

void StereoTrack::Scale(double factor) {
    for (size_t i = 0; i < _left.size(); ++i) {
        _left[i] *= factor;
        _right[i] *= factor;
    }
}

std::vector<float> StereoTrack::Interleaved() const {
    std::vector<float> out(_left.size() * 2);
    for (size_t i = 0; i < _left.size(); ++i) {
        // Left comes first in each pair; values beyond 1.0 pass through unclamped.
        out[2 * i] = static_cast<float>(_left[i]);
        out[2 * i + 1] = static_cast<float>(_right[i]);
    }
    return out;
}

}  // namespace soundgen
