/*
 * Writes finished sample buffers to disk through libsndfile. Both writers describe the format,
 * open the file, pass all frames in one call and check the count that comes back. A failed open or
 * a short write throws std::runtime_error with the path and the library's message.
 */
#include "soundgen/SoundWriter.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace soundgen {

namespace {

// Closes the file on every way out of a writer, including a throw.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFileHandle = std::unique_ptr<SNDFILE, SndFileCloser>;

SndFileHandle OpenForWriting(const std::filesystem::path& path, SF_INFO& info) {
    SndFileHandle file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        // With no handle to ask, the null argument fetches the library's message for the failed
        // open.
        throw std::runtime_error(
            fmt::format("can't write sound file '{}': {}", path.string(), sf_strerror(nullptr)));
    }
    return file;
}

// Counts are frames, not single values: one stereo frame is two floats. The file must still be
// open, since the message is read from it.
void ExpectWritten(const std::filesystem::path& path, sf_count_t written, sf_count_t expected,
                   SNDFILE* file) {
    if (written != expected) {
        throw std::runtime_error(fmt::format("writing '{}' stopped after {} of {} frames: {}", path.string(),
                                             written, expected, sf_strerror(file)));
    }
}

// Full scale is 32767 both ways, so -32768 never occurs. Without the clamp, 1.2 would become 39320
// and wrap to a negative sample.
std::int16_t ToPcm16(double sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
}

}  // namespace

void WriteMonoWav16(const std::filesystem::path& path, std::span<const double> samples, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndFileHandle file = OpenForWriting(path, info);
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    const auto frames = static_cast<sf_count_t>(pcm.size());
    ExpectWritten(path, sf_writef_short(file.get(), pcm.data(), frames), frames, file.get());
}

void WriteOggVorbis(const std::filesystem::path& path, const StereoTrack& track, double quality) {
    SF_INFO info{};
    info.samplerate = track.sampleRate();
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SndFileHandle file = OpenForWriting(path, info);
    // Has to come before the first write, when the encoder is set up.
    sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const std::vector<float> interleaved = track.Interleaved();
    ExpectWritten(path, sf_writef_float(file.get(), interleaved.data(), track.frames()), track.frames(),
                  file.get());
}

}  // namespace soundgen
