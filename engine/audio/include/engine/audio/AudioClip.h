#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/SoundSamples.h"

namespace engine {

class AudioDevice;

// A decoded sound held in an OpenAL buffer: mono or stereo, 16-bit. Shared by the voices that play it.
// Loading touches OpenAL only through its thread-safe calls (OpenAL Soft locks the device's buffer list,
// and the process's one context is current on every thread), so the resource loader thread may create
// clips. The first open of the device sets the process environment, so it belongs on the main thread:
// the game opens it with its sound channels, before any clip is asked for.
class AudioClip : public Asset {
public:
    // Decodes a WAV or Ogg Vorbis file; the clip is named after the file's stem.
    // Throws AudioError naming the file when it is missing, unreadable or not mono/stereo.
    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path);
    // A clip from interleaved 16-bit samples (`channels` 1 or 2).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                  std::span<const std::int16_t> interleaved);

    ~AudioClip() override;

    std::string name() const { return GetName(); }
    // Length in seconds.
    float length() const { return static_cast<float>(_samples) / static_cast<float>(_frequency); }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    // Sample frames per channel.
    std::int64_t samples() const { return _samples; }
    // The OpenAL buffer name.
    unsigned int buffer() const { return _buffer; }
    // The samples the buffer was filled from, for mixing a clip outside OpenAL (a video's sound).
    const SoundSamples& pcm() const { return _pcm; }

private:
    AudioClip(std::shared_ptr<AudioDevice> device, std::string name, SoundSamples pcm, unsigned int buffer);
    static std::shared_ptr<AudioClip> FromPcm(std::string name, SoundSamples pcm);

    std::shared_ptr<AudioDevice> _device;
    int _channels;
    int _frequency;
    std::int64_t _samples;
    unsigned int _buffer;
    SoundSamples _pcm;
};

}  // namespace engine
