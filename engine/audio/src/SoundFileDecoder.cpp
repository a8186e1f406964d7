#include "SoundFileDecoder.h"
#include "engine/runtime/Files.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <memory>
#include <mutex>

#include "engine/audio/AudioError.h"

namespace engine {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFileHandle = std::unique_ptr<SNDFILE, SndFileCloser>;

// libsndfile reports a failed open through one error slot for the whole process, so two threads
// opening files at once (the resource loader and a synchronous load) must take turns there.
std::mutex openMutex;

SndFileHandle Open(const std::filesystem::path& path, SF_INFO& info) {
    try {
        files::CheckReadable(path);
    } catch (const std::exception& error) {
        throw AudioError(fmt::format("can't decode sound file: {}", error.what()));
    }
    std::lock_guard lock(openMutex);
    SndFileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        throw AudioError(
            fmt::format("can't decode sound file '{}': {}", path.string(), sf_strerror(nullptr)));
    }
    return file;
}

}  // namespace

DecodedSound DecodeSoundFile(const std::filesystem::path& path) {
    SF_INFO info{};
    SndFileHandle file = Open(path, info);
    if (info.channels != 1 && info.channels != 2) {
        throw AudioError(fmt::format("sound file '{}' has {} channels; only mono and stereo can be played",
                                     path.string(), info.channels));
    }
    if (info.frames <= 0 || info.samplerate <= 0) {
        throw AudioError(fmt::format("sound file '{}' holds no samples", path.string()));
    }
    // Float sources (Vorbis among them) may overshoot full scale; clip instead of wrapping around.
    sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    DecodedSound sound;
    sound.channels = info.channels;
    sound.frequency = info.samplerate;
    sound.interleaved.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sound.frames = sf_readf_short(file.get(), sound.interleaved.data(), info.frames);
    if (sound.frames <= 0) {
        throw AudioError(fmt::format("can't read samples from sound file '{}': {}", path.string(),
                                     sf_strerror(file.get())));
    }
    sound.interleaved.resize(static_cast<size_t>(sound.frames) * static_cast<size_t>(info.channels));
    return sound;
}

}  // namespace engine
