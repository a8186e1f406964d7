#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/SoundSamples.h"

namespace engine {

// Mixes sounds into one stereo stream offline, as fast as the caller pulls it: voices start,
// change and stop at given moments of the stream's own clock. Plays samples the way an audio
// voice does (linear gain, pitch as a rate factor, mono on both sides), so a recording of what
// the voices did sounds the same here. Not thread-safe: one thread adds cues and renders.
class SoundMixer {
public:
    struct Cue {
        enum class Kind { Start, Volume, Pitch, Stop };
        Kind kind = Kind::Start;
        std::uint64_t voice = 0;
        double at = 0.0;       // seconds on the mix's clock
        SoundSamples samples;  // Start
        double offset = 0.0;   // Start: seconds into the samples
        float volume = 1.0f;   // Start, Volume
        float pitch = 1.0f;    // Start, Pitch
        bool loop = false;     // Start
    };

    explicit SoundMixer(int sampleRate);

    // Cues may come in any order; one for a moment already rendered takes effect at once, a
    // late start going on from where the sound would be by then.
    void Add(const Cue& cue);
    // The next `frames` stereo frames, interleaved left and right, each within -1..1.
    void Render(int frames, float* out);

    int sampleRate() const { return sampleRate_; }
    // Frames rendered so far.
    std::int64_t position() const { return position_; }
    int soundingVoices() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        SoundSamples samples;
        double cursor = 0.0;  // sample frame of the samples, fractional
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    void Apply(const Cue& cue);
    void Mix(int frames, float* out);
    // Adds one voice's next `frames`; false once a sound that does not loop has ended.
    bool MixVoice(Voice& voice, int frames, float* out) const;
    std::int64_t FrameOf(double seconds) const;

    int sampleRate_;
    std::int64_t position_ = 0;
    std::multimap<std::int64_t, Cue> pending_;  // by the frame they apply at, in arrival order
    std::map<std::uint64_t, Voice> voices_;
};

}  // namespace engine
