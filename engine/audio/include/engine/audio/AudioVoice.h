#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/VoiceEvents.h"

namespace engine {

class AudioClip;
class AudioDevice;

// One OpenAL source playing one clip without position: no distance, no panning, just volume and pitch.
// The behaviour of an audio source; the scene component wraps one of these.
class AudioVoice {
public:
    AudioVoice();
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // Changing the clip stops the voice.
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return _volume; }
    // Clamped to 0..1; linear gain.
    void setVolume(float volume);

    float pitch() const { return _pitch; }
    // Playback rate factor; throws std::invalid_argument unless positive and finite.
    void setPitch(float pitch);

    bool loop() const { return _loop; }
    void setLoop(bool loop);

    // Starts the clip from the position set by setTime (the beginning by default); restarts a playing
    // voice from the beginning. Does nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;

    // Play position in seconds; 0 when stopped.
    float time() const;
    // Moves a playing voice, or sets where the next Play starts.
    void setTime(float seconds);

    // This voice's number in the events it tells the voice listener.
    std::uint64_t id() const { return _id; }
    // What it is doing now, as a Play event from its current position (none when silent).
    bool DescribeSounding(VoiceEvent& event) const;

private:
    void Tell(VoiceEvent::Kind kind, float offset = 0.0f) const;

    std::shared_ptr<AudioDevice> _device;
    std::shared_ptr<AudioClip> _clip;
    unsigned int _source = 0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    float _startTime = 0.0f;
    std::uint64_t _id = 0;
};

}  // namespace engine
