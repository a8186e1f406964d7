// The offline mix behind a video's sound track: voices start, change and stop at their moments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/SoundMixer.h"

using engine::SoundMixer;
using Cue = SoundMixer::Cue;

namespace {

constexpr int kRate = 1000;  // a slow rate keeps the moments easy to read as sample numbers

// A ramp 1, 2, 3, ... (in 1/32768 steps), so every sample says which one it is.
engine::SoundSamples Ramp(int frames, int channels = 1, int frequency = kRate) {
    std::vector<std::int16_t> values(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            values[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>((i + 1) * (c == 1 ? -1 : 1));
    return {std::make_shared<const std::vector<std::int16_t>>(values), channels, frequency};
}

Cue Start(double at, engine::SoundSamples samples, std::uint64_t voice = 1) {
    Cue cue;
    cue.kind = Cue::Kind::Start;
    cue.voice = voice;
    cue.at = at;
    cue.samples = std::move(samples);
    return cue;
}

Cue Change(Cue::Kind kind, double at, std::uint64_t voice = 1) {
    Cue cue;
    cue.kind = kind;
    cue.voice = voice;
    cue.at = at;
    return cue;
}

// The left side of `frames` rendered frames, in sample steps of 1/32768.
std::vector<int> Left(SoundMixer& mixer, int frames) {
    std::vector<float> stereo(2 * static_cast<size_t>(frames));
    mixer.Render(frames, stereo.data());
    std::vector<int> left;
    for (int i = 0; i < frames; ++i)
        left.push_back(static_cast<int>(std::lround(stereo[2 * static_cast<size_t>(i)] * 32768.0f)));
    return left;
}

}  // namespace

TEST(SoundMixer, AVoiceStartsAtItsMomentAndEndsWithItsSamples) {
    SoundMixer mixer(kRate);
    mixer.Add(Start(0.003, Ramp(4)));
    EXPECT_EQ(Left(mixer, 9), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(mixer.soundingVoices(), 0);
}

TEST(SoundMixer, VolumePitchAndStopTakeEffectAtTheirMoments) {
    SoundMixer mixer(kRate);
    Cue start = Start(0.0, Ramp(20));
    start.volume = 0.5f;
    mixer.Add(start);
    Cue louder = Change(Cue::Kind::Volume, 0.002);
    louder.volume = 1.0f;
    mixer.Add(louder);
    Cue faster = Change(Cue::Kind::Pitch, 0.004);
    faster.pitch = 2.0f;
    mixer.Add(faster);
    mixer.Add(Change(Cue::Kind::Stop, 0.006));
    // Half of 1 and 2 (rounded), then 3 and 4 at full volume, then every second sample.
    EXPECT_EQ(Left(mixer, 8), (std::vector<int>{1, 1, 3, 4, 5, 7, 0, 0}));
}

TEST(SoundMixer, LoopsWrapAndALateStartGoesOnFromWhereTheSoundIsByThen) {
    SoundMixer mixer(kRate);
    Cue loop = Start(0.0, Ramp(3));
    loop.loop = true;
    mixer.Add(loop);
    EXPECT_EQ(Left(mixer, 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    mixer.Add(Change(Cue::Kind::Stop, 0.0));
    // Cued for frame 5 while frame 7 is next: it starts at once, two samples in.
    mixer.Add(Start(0.005, Ramp(10), 2));
    EXPECT_EQ(Left(mixer, 3), (std::vector<int>{3, 4, 5}));
}

TEST(SoundMixer, StereoKeepsItsSidesAndMonoSoundsOnBoth) {
    SoundMixer mixer(kRate);
    mixer.Add(Start(0.0, Ramp(2, 2), 1));
    mixer.Add(Start(0.0, Ramp(2, 1, kRate / 2), 2));  // half the rate: each sample lasts two frames
    std::vector<float> stereo(8);
    mixer.Render(4, stereo.data());
    std::vector<int> steps;
    for (float value : stereo)
        steps.push_back(static_cast<int>(std::lround(value * 32768.0f)));
    // Left: ramp (1, 2, then over) + mono (1, 1.5, 2, 2 held at its end); right: -ramp + mono.
    // Halves round away from zero.
    EXPECT_EQ(steps, (std::vector<int>{2, 0, 4, -1, 2, 2, 2, 2}));
}
