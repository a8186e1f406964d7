#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Interleaved 16-bit samples of a decoded sound, shared without copying: by the clip that plays
// them and by whatever mixes them elsewhere (a video's sound track, on the encoder's thread).
struct SoundSamples {
    std::shared_ptr<const std::vector<std::int16_t>> interleaved;
    int channels = 0;   // 1 or 2
    int frequency = 0;  // sample frames per second

    std::int64_t frames() const {
        return interleaved && channels > 0 ? static_cast<std::int64_t>(interleaved->size()) / channels : 0;
    }
    bool empty() const { return frames() == 0 || frequency <= 0; }
};

}  // namespace engine
