#include "engine/audio/AudioVoice.h"

#include <AL/al.h>
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "AlError.h"
#include "VoiceRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint64_t NextVoiceId() {
    // Starts at 1, leaving 0 as the unset value; atomic, so voices made on different threads get
    // different numbers.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

AudioVoice::AudioVoice() : _device(AudioDevice::Shared()), _id(NextVoiceId()) {
    {
        // The inner block releases the process-wide error lock as soon as the source exists. If
        // creation fails, the exception leaves before the voice is registered.
        AlCheckedCalls checked;
        alGenSources(1, &_source);
        checked.ThrowOnError("create an audio source");
    }
    // Played as is: relative to the listener at its position, so neither distance nor direction applies.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);
    RegisterVoice(this);
}

AudioVoice::~AudioVoice() {
    // Leaves the registry first, so the voice is no longer listed while its source is being taken
    // apart.
    UnregisterVoice(this);
    if (isPlaying())
        Tell(VoiceEvent::Kind::Stop);
    alSourceStop(_source);
    // Detaches the buffer before _clip is released; if this is the clip's last holder, its
    // destructor deletes that buffer.
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
}

void AudioVoice::Tell(VoiceEvent::Kind kind, float offset) const {
    VoiceListener* listener = CurrentVoiceListener();
    if (!listener)
        return;
    VoiceEvent event;
    // Setters store the new value before calling this, so the event carries the settings after the
    // change.
    event.kind = kind;
    event.voice = _id;
    if (kind == VoiceEvent::Kind::Play && _clip)
        event.samples = _clip->pcm();
    event.offset = offset;
    event.volume = _volume;
    event.pitch = _pitch;
    event.loop = _loop;
    listener->OnVoiceEvent(event);
}

bool AudioVoice::DescribeSounding(VoiceEvent& event) const {
    if (!_clip || !isPlaying())
        return false;
    event = VoiceEvent{};
    event.kind = VoiceEvent::Kind::Play;
    event.voice = _id;
    event.samples = _clip->pcm();
    event.offset = time();
    event.volume = _volume;
    event.pitch = _pitch;
    event.loop = _loop;
    return true;
}

void AudioVoice::setClip(std::shared_ptr<AudioClip> clip) {
    // Asked before the source is stopped, since afterwards isPlaying() would be false and the
    // listener would miss the cut.
    if (isPlaying())
        Tell(VoiceEvent::Kind::Stop);
    // A source must not be playing a buffer while the buffer is swapped.
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, clip ? static_cast<ALint>(clip->buffer()) : 0);
    _clip = std::move(clip);
    _startTime = 0.0f;
}

void AudioVoice::setVolume(float volume) {
    const float previous = _volume;
    _volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
    alSourcef(_source, AL_GAIN, _volume);
    // Compares the clamped value: raising the volume from 1.0 to 1.7 stores 1.0 again and tells
    // nothing.
    if (_volume != previous)
        Tell(VoiceEvent::Kind::Volume);
}

void AudioVoice::setPitch(float pitch) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too.
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) {
        throw std::invalid_argument(fmt::format("audio pitch must be positive and finite, got {}", pitch));
    }
    const float previous = _pitch;
    _pitch = pitch;
    alSourcef(_source, AL_PITCH, _pitch);
    if (_pitch != previous)
        Tell(VoiceEvent::Kind::Pitch);
}

void AudioVoice::setLoop(bool loop) {
    _loop = loop;
    alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::Play() {
    if (!_clip) {
        return;
    }
    // Back to the initial state, where an offset takes effect at the next play. (A stopped source
    // would do as well in OpenAL Soft, but the browser build's OpenAL fails seeking one that has
    // played to its end.)
    alSourceRewind(_source);
    alSourcef(_source, AL_SEC_OFFSET, _startTime);
    alSourcePlay(_source);
    Tell(VoiceEvent::Kind::Play, _startTime);
    _startTime = 0.0f;
}

void AudioVoice::Stop() {
    if (isPlaying())
        Tell(VoiceEvent::Kind::Stop);
    alSourceStop(_source);
    _startTime = 0.0f;
}

bool AudioVoice::isPlaying() const {
    // The preset value makes a failed query read as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioVoice::time() const {
    if (!isPlaying()) {
        return 0.0f;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioVoice::setTime(float seconds) {
    // OpenAL accepts offsets inside the clip only: the last valid one is a sample before its end.
    const float lastOffset = _clip ? _clip->length() - 1.0f / static_cast<float>(_clip->frequency()) : 0.0f;
    // For a 2 second clip at 48000 Hz the upper bound is 2 - 1/48000, about 1.99998. Without a
    // clip it is 0, so a position set before the clip is lost.
    const float clamped =
        Mathf::Clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, Mathf::Max(lastOffset, 0.0f));
    if (isPlaying()) {
        alSourcef(_source, AL_SEC_OFFSET, clamped);
        Tell(VoiceEvent::Kind::Play, clamped);  // a jump: the sound goes on from there
    } else {
        // Kept for Play, which applies it to the stopped source; time() still returns 0 until
        // then.
        _startTime = clamped;
    }
}

}  // namespace engine
