/*
 * Plays one clip at a time on an audio source, from a request through waiting and playing to a
 * stop. RequestPlay stores the clip and its timing. ManualUpdate, called repeatedly with the
 * elapsed time, starts the clip once its delay and load are over, moves the fade and notices the
 * end; while paused it does nothing. StopImmediately is the common exit, where the reference taken
 * by RequestPlay is given back.
 */
#include "services/sound/SoundChannel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"
#include "services/sound/Decibel.h"

namespace Pelto {

SoundChannel::SoundChannel(engine::AudioSource* audioSource) : source(audioSource) {}

std::optional<std::string> SoundChannel::ClipName() const {
    if (!Clip) {
        return std::nullopt;
    }
    return Clip->Name;
}

bool SoundChannel::Looping() const {
    return source && source->loop();
}

void SoundChannel::RequestPlay(std::shared_ptr<SoundClip> clip, float baseVolume, float volumeModifier,
                               bool loop, float pitch, float playDelay, float fadeDuration,
                               bool startWithPaused, float silenceDb) {
    if (!clip || clip->Exception) {
        return;
    }
    // Comes after the check, so a null or failed clip leaves the current sound playing.
    StopImmediately();
    BaseVolume = baseVolume;
    Volume = baseVolume;
    if (source) {
        source->setLoop(loop);
        source->setPitch(pitch);
    }
    Clip = std::move(clip);
    Clip->Refer();
    playRequested = true;

    if (fadeDuration == 0.0f) {
        fadeSpeed = 0.0f;
        fadedVolume = baseVolume;
    } else {
        // Decibels per second: from -80 to 0 in 2 seconds is 40.
        fadeSpeed = (baseVolume - silenceDb) / fadeDuration;
        fadedVolume = silenceDb;
    }
    if (source) {
        source->setVolume(FromDecibel(fadedVolume + volumeModifier));
    }
    delay = playDelay;
    paused = startWithPaused;
    // The zero step lets a loaded clip without delay start within this call, unless it begins
    // paused.
    ManualUpdate(0.0f, volumeModifier, silenceDb);
    EstimatedEndTime = loop ? kNeverEnds : engine::Time::realtimeSinceStartup + Clip->Length();
}

void SoundChannel::ManualUpdate(float deltaTime, float volumeModifier, float silenceDb) {
    if (paused) {
        return;
    }
    if (playRequested) {
        StartPendingPlay(deltaTime);
    }
    if (!Playing) {
        return;
    }
    if (fadeSpeed != 0.0f && !AdvanceFade(deltaTime, silenceDb)) {
        return;
    }
    FollowSource(volumeModifier);
}

void SoundChannel::StartPendingPlay(float deltaTime) {
    const float delayBefore = delay;
    delay -= deltaTime;
    // Tests the delay as it was before this step, so a delay of 0.5 with steps of 0.25 starts on
    // the third update. The delay also runs down while the clip loads.
    if (delayBefore > 0.0f || Clip->Loading()) {
        return;
    }
    playRequested = false;
    if (Clip->sound && source) {
        source->setClip(Clip->sound);
        source->Play();
        Playing = true;
    }
}

bool SoundChannel::AdvanceFade(float deltaTime, float silenceDb) {
    // An instant stop fades at minus infinity dB/s; times a zero step that would be NaN, not zero.
    const float step = deltaTime != 0.0f ? fadeSpeed * deltaTime : 0.0f;
    // The upper bound is lifted to silenceDb when needed, because std::clamp requires its bounds
    // in order. At 40 dB per second, half a second moves the level from -80 to -60.
    fadedVolume = std::clamp(fadedVolume + step, silenceDb, std::max(silenceDb, std::min(BaseVolume, 0.0f)));
    if (fadeSpeed < 0.0f && fadedVolume <= silenceDb) {
        StopImmediately();
        return false;
    }
    return true;
}

void SoundChannel::FollowSource(float volumeModifier) {
    if (!source) {
        return;
    }
    if (source->isPlaying()) {
        const float level = fadedVolume + volumeModifier;
        if (level != Volume) {
            Volume = level;
            source->setVolume(FromDecibel(level));
        }
        // A source that reports not playing counts as finished only after its position has been
        // seen to move.
        if (!actuallyStarted && source->time() != 0.0f) {
            actuallyStarted = true;
        }
    } else if (actuallyStarted) {
        StopImmediately();
    }
}

void SoundChannel::Stop(float fadeDuration, float silenceDb) {
    // The rate is based on the full base volume: 0 to -80 in 0.5 seconds is -160 dB per second, so
    // a sound halfway through its fade-in, at -40, is silent after 0.25.
    fadeSpeed = fadeDuration > 0.0f ? (silenceDb - BaseVolume) / fadeDuration
                                    : -std::numeric_limits<float>::infinity();
}

void SoundChannel::StopImmediately() {
    if (source) {
        source->Stop();
    }
    // Clearing Clip along with the release keeps a repeated stop from giving back the reference
    // twice.
    if (Clip) {
        Clip->Release();
        Clip.reset();
    }
    playRequested = false;
    actuallyStarted = false;
    Playing = false;
}

void SoundChannel::Dispose() {
    StopImmediately();
    if (source) {
        engine::Object::Destroy(source->gameObject());
    }
    source = nullptr;
}

}  // namespace Pelto
