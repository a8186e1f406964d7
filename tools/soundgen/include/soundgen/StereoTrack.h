#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

// A stereo mix buffer that wraps around: whatever rings past the end lands at the start, so the track
// loops without a seam.
class StereoTrack {
public:
    StereoTrack(int sampleRate, std::int64_t frames);

    int sampleRate() const { return _sampleRate; }
    std::int64_t frames() const { return static_cast<std::int64_t>(_left.size()); }
    std::int64_t FrameAt(double seconds) const;

    // Adds a mono sample at `frame` (wrapped), placed by `pan` in -1 (left) .. 1 (right) at equal power.
    void Add(std::int64_t frame, double sample, double pan);
    void AddStereo(std::int64_t frame, double left, double right);

    double Peak() const;
    void Scale(double factor);
    // Left and right samples alternating.
    std::vector<float> Interleaved() const;

private:
    std::size_t Wrap(std::int64_t frame) const;

    int _sampleRate;
    std::vector<double> _left;
    std::vector<double> _right;
};

}  // namespace soundgen
