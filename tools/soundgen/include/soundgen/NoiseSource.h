#pragma once

#include <cstdint>

namespace soundgen {

// White noise from a fixed seed (xorshift32). Written out rather than taken from <random> because the
// standard distributions may differ between library versions, and the content must not.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}

    // Uniform in [-1, 1).
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

}  // namespace soundgen
