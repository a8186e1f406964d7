/*
 * Turns decoded or caller-supplied samples into a clip backed by an OpenAL buffer. Both public
 * factories wrap their samples in a shared vector and meet in FromPcm, which validates them, makes
 * sure the device is open, fills the buffer and hands it to the new clip. From then on the clip
 * owns the buffer, and it holds the device so that the context outlives it.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <fmt/format.h>

#include "AlError.h"
#include "SoundFileDecoder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioError.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path) {
    DecodedSound sound = DecodeSoundFile(path);
    SoundSamples pcm{std::make_shared<const std::vector<std::int16_t>>(std::move(sound.interleaved)),
                     sound.channels, sound.frequency};
    return FromPcm(path.stem().string(), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::span<const std::int16_t> interleaved) {
    SoundSamples pcm{
        std::make_shared<const std::vector<std::int16_t>>(interleaved.begin(), interleaved.end()), channels,
        frequency};
    return FromPcm(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, SoundSamples pcm) {
    const int channels = pcm.channels;
    const int frequency = pcm.frequency;
    const std::vector<std::int16_t>& interleaved = *pcm.interleaved;
    if (channels != 1 && channels != 2) {
        throw AudioError(
            fmt::format("clip '{}': {} channels; only mono and stereo can be played", name, channels));
    }
    // Fewer samples than channels means not one whole frame, such as a single sample marked as
    // stereo.
    if (frequency <= 0 || interleaved.size() < static_cast<size_t>(channels)) {
        throw AudioError(fmt::format("clip '{}' holds no samples", name));
    }
    // Must precede the al calls below: the first use opens the device and makes its context
    // current.
    auto device = AudioDevice::Shared();
    const auto frames = static_cast<std::int64_t>(interleaved.size()) / channels;
    // Counts whole frames, so a trailing partial one is left out: 5 stereo samples give 2 frames
    // and 8 bytes.
    const auto bytes =
        static_cast<ALsizei>(frames * channels * static_cast<std::int64_t>(sizeof(std::int16_t)));

    // alGenBuffers and alBufferData lock the device's buffer list (OpenAL Soft), so a clip may be
    // made on the resource loader thread while the main thread plays others.
    AlCheckedCalls checked;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    checked.ThrowOnError(fmt::format("create a buffer for clip '{}'", name));
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, interleaved.data(), bytes,
                 frequency);
    if (checked.Failed()) {
        // No clip owns the buffer yet, so it has to be deleted here before throwing.
        alDeleteBuffers(1, &buffer);
        throw AudioError(fmt::format("OpenAL rejected the samples of clip '{}'", name));
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(device), std::move(name), std::move(pcm), buffer));
}

// The format fields are read from pcm before it is moved from. Members initialize in declaration
// order, so _pcm must stay declared after them.
AudioClip::AudioClip(std::shared_ptr<AudioDevice> device, std::string name, SoundSamples pcm,
                     unsigned int buffer)
    : _device(std::move(device)),
      _channels(pcm.channels),
      _frequency(pcm.frequency),
      _samples(pcm.frames()),
      _buffer(buffer),
      _pcm(std::move(pcm)) {
    SetName(std::move(name));
}

// The body runs before _device is released, so the context still exists here. OpenAL refuses to
// delete a buffer attached to a source; voices detach it before letting go of their clip.
AudioClip::~AudioClip() {
    alDeleteBuffers(1, &_buffer);
}

}  // namespace engine
