#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundSamples.h"

namespace engine {

// What one voice did, told to the process's voice listener as it happens: enough to play the same
// sound again elsewhere (a video's sound track mixes it from these).
struct VoiceEvent {
    enum class Kind {
        Play,    // started `samples` at `offset` seconds into them
        Stop,    // cut off while still sounding (a clip that ends by itself tells nothing)
        Volume,  // the gain changed
        Pitch,   // the playback rate changed
    };
    Kind kind = Kind::Play;
    std::uint64_t voice = 0;  // the voice's number, unique in the process
    SoundSamples samples;     // Play: what it plays
    float offset = 0.0f;      // Play: seconds into the samples
    // The voice's settings once the event has happened.
    float volume = 1.0f;  // linear gain, 0-1
    float pitch = 1.0f;
    bool loop = false;
};

class VoiceListener {
public:
    virtual ~VoiceListener() = default;
    // Called on the thread that drove the voice (the main thread, in the game).
    virtual void OnVoiceEvent(const VoiceEvent& event) = 0;
};

// The one listener of the process, or none (nullptr). The caller keeps it alive while it listens.
void SetVoiceListener(VoiceListener* listener);
VoiceListener* CurrentVoiceListener();
// Every voice sounding now, each as a Play event at its current position: how a recording that
// starts while music already plays learns of it.
std::vector<VoiceEvent> SoundingVoices();

}  // namespace engine
