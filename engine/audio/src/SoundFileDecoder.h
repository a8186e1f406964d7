#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Interleaved 16-bit samples as read from a sound file.
struct DecodedSound {
    std::vector<std::int16_t> interleaved;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
};

// Reads any file libsndfile understands (WAV, Ogg Vorbis, ...). Touches no OpenAL state, so it may run
// on a loader thread. Throws AudioError naming the file.
DecodedSound DecodeSoundFile(const std::filesystem::path& path);

}  // namespace engine
