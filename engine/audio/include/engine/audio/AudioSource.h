/*
 * Puts one AudioVoice on a scene object and forwards to it. The component holds no sound state of
 * its own, so limits, exceptions and position rules are those of the voice.
 */
#pragma once

#include <memory>

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// A component that plays clips on its object; an AudioVoice in the scene. Disabling it stops the sound.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _voice.clip(); }
    void setClip(std::shared_ptr<AudioClip> clip) { _voice.setClip(std::move(clip)); }
    float volume() const { return _voice.volume(); }
    void setVolume(float volume) { _voice.setVolume(volume); }
    float pitch() const { return _voice.pitch(); }
    // Lets the voice's std::invalid_argument through for zero, negative or non-finite values.
    void setPitch(float pitch) { _voice.setPitch(pitch); }
    bool loop() const { return _voice.loop(); }
    void setLoop(bool loop) { _voice.setLoop(loop); }

    void Play() { _voice.Play(); }
    void Stop() { _voice.Stop(); }
    bool isPlaying() const { return _voice.isPlaying(); }
    float time() const { return _voice.time(); }
    void setTime(float seconds) { _voice.setTime(seconds); }

protected:
    // Stop also resets the start position, so a Play after enabling again begins at 0 unless
    // setTime is called first.
    void OnDisable() override { _voice.Stop(); }

private:
    AudioVoice _voice;
};

}  // namespace engine
