#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "services/sound/SoundClip.h"

namespace engine {
class AudioSource;
}

namespace Pelto {

// One audio source on its own scene object, with the pending-play, fade and volume bookkeeping of the
// sound manager. Levels are in decibels.
class SoundChannel {
public:
    // The end of a looping sound: never earlier than anything.
    static constexpr double kNeverEnds = std::numeric_limits<double>::max();

    explicit SoundChannel(engine::AudioSource* source);

    bool Playing = false;
    std::shared_ptr<SoundClip> Clip;
    float BaseVolume = 0.0f;
    float Volume = 0.0f;
    // Seconds on the engine's real-time clock (Time::realtimeSinceStartup); kNeverEnds when looping.
    double EstimatedEndTime = 0.0;
    engine::Ref<engine::AudioSource> source;
    bool playRequested = false;
    bool actuallyStarted = false;
    float delay = 0.0f;
    float fadeSpeed = 0.0f;
    float fadedVolume = 0.0f;
    bool paused = false;

    bool Busy() const { return playRequested || Playing; }
    std::optional<std::string> ClipName() const;
    bool Looping() const;

    void RequestPlay(std::shared_ptr<SoundClip> clip, float baseVolume, float volumeModifier, bool loop,
                     float pitch, float delay, float fadeDuration, bool startWithPaused, float silenceDb);
    void ManualUpdate(float deltaTime, float volumeModifier, float silenceDb);
    void Stop(float fadeDuration, float silenceDb);
    void StopImmediately();
    void EndPause() { paused = false; }
    // Releases the held clip and destroys the channel's scene object.
    void Dispose();

private:
    void StartPendingPlay(float deltaTime);
    // False when the fade-out reached the floor and stopped the channel.
    bool AdvanceFade(float deltaTime, float silenceDb);
    void FollowSource(float volumeModifier);
};

}  // namespace Pelto
