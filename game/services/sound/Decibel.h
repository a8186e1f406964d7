#pragma once

#include <cmath>
#include <limits>

namespace Pelto {

// Levels are decibel offsets: 0 dB leaves a sound as it is, every -20 dB divides its amplitude by ten.
inline float ToDecibel(float value) {
    return value > 0.0f ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
}
inline float FromDecibel(float decibel) {
    return std::pow(10.0f, decibel / 20.0f);
}

}  // namespace Pelto
