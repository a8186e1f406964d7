#include "engine/audio/VoiceEvents.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

#include "VoiceRegistry.h"
#include "engine/audio/AudioVoice.h"

namespace engine {

namespace {

std::atomic<VoiceListener*> listener{nullptr};
std::mutex voicesMutex;

std::set<AudioVoice*>& Voices() {
    // Outlives static destruction: a voice held by a static may go after this file's statics.
    static auto* voices = new std::set<AudioVoice*>;
    return *voices;
}

}  // namespace

void SetVoiceListener(VoiceListener* value) {
    listener.store(value);
}

VoiceListener* CurrentVoiceListener() {
    return listener.load();
}

void RegisterVoice(AudioVoice* voice) {
    std::lock_guard lock(voicesMutex);
    Voices().insert(voice);
}

void UnregisterVoice(AudioVoice* voice) {
    std::lock_guard lock(voicesMutex);
    Voices().erase(voice);
}

std::vector<VoiceEvent> SoundingVoices() {
    std::lock_guard lock(voicesMutex);
    std::vector<VoiceEvent> sounding;
    // In the order the voices were numbered, so a recording lists them the same way every run.
    for (AudioVoice* voice : Voices()) {
        VoiceEvent event;
        if (voice->DescribeSounding(event))
            sounding.push_back(event);
    }
    std::sort(sounding.begin(), sounding.end(),
              [](const VoiceEvent& a, const VoiceEvent& b) { return a.voice < b.voice; });
    return sounding;
}

}  // namespace engine
