#pragma once

#include <functional>
#include <vector>

#include "engine/audio/VoiceEvents.h"

// Keeps what the sound voices did while a level was recorded, each event stamped with the level
// recorder's clock at that moment, so that a video of the replay can mix the same sounds in at the
// same points of the level. Sounds already playing when the recording starts (the music) are
// kept as started at its first moment, from where they had got to.
class SoundRecorder : public engine::VoiceListener {
public:
    struct Entry {
        float time = 0.0f;  // the level clock when it happened
        engine::VoiceEvent event;
    };

    // `clock` reads the level recorder's clock.
    explicit SoundRecorder(std::function<float()> clock);
    ~SoundRecorder() override;
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Becomes the process's voice listener and notes what sounds already.
    void Start();
    // The recording is over; what it kept stays.
    void Stop();
    bool listening() const;

    const std::vector<Entry>& entries() const { return _entries; }

    void OnVoiceEvent(const engine::VoiceEvent& event) override;

private:
    std::function<float()> _clock;
    std::vector<Entry> _entries;
};
