#include "replay/SoundRecorder.h"

// Events come a few per blow, and the music's fades: this many record without growing.
constexpr size_t kExpectedEvents = 256;

SoundRecorder::SoundRecorder(std::function<float()> clock) : _clock(std::move(clock)) {
    _entries.reserve(kExpectedEvents);
}

SoundRecorder::~SoundRecorder() {
    Stop();
}

void SoundRecorder::Start() {
    _entries.clear();
    for (const engine::VoiceEvent& sounding : engine::SoundingVoices())
        _entries.push_back({_clock(), sounding});
    engine::SetVoiceListener(this);
}

void SoundRecorder::Stop() {
    // Another level's recording may have taken over the listening since.
    if (listening())
        engine::SetVoiceListener(nullptr);
}

bool SoundRecorder::listening() const {
    return engine::CurrentVoiceListener() == this;
}

void SoundRecorder::OnVoiceEvent(const engine::VoiceEvent& event) {
    _entries.push_back({_clock(), event});
}
