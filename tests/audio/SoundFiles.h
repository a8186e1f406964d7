/*
 * Writes sines to sound files and reads sound files back as floats through libsndfile. Both
 * directions use interleaved frames, where channel c of frame i sits at i * channels + c. A file
 * that can't be opened throws std::runtime_error with its path and libsndfile's reason.
 */
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Small libsndfile helpers for writing test inputs and reading results back.
namespace soundfiles {

// A frame is one sample per channel, so a stereo sound has twice as many floats as `frames`.
struct FloatSound {
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
    std::vector<float> interleaved;
};

inline FloatSound Read(const std::filesystem::path& path) {
    // libsndfile wants the format zeroed before it opens a file for reading, and fills in the
    // rest.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        throw std::runtime_error("can't read " + path.string() + ": " + sf_strerror(nullptr));
    }
    FloatSound sound{info.channels, info.samplerate, info.frames, {}};
    sound.interleaved.resize(static_cast<size_t>(info.frames * info.channels));
    // The count from the header gives way to the frames really read; after a short read the tail
    // of `interleaved` stays zero.
    sound.frames = sf_readf_float(file, sound.interleaved.data(), info.frames);
    sf_close(file);
    return sound;
}

// A sine of `seconds` at `hz` and half scale, in `format` (e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_16).
inline void WriteSine(const std::filesystem::path& path, int format, int channels, int frequency,
                      double seconds, double hz = 440.0) {
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("can't write " + path.string() + ": " + sf_strerror(nullptr));
    }
    // Rounds to the nearest frame: 1.25 s at 22050 Hz is 27562.5, which becomes 27563.
    const auto frames = static_cast<sf_count_t>(std::llround(seconds * frequency));
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // The channels all get the same value, and half scale leaves headroom for lossy
            // encoders.
            samples[static_cast<size_t>(i * channels + c)] =
                0.5f * static_cast<float>(
                           std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / frequency));
        }
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

}  // namespace soundfiles
