// Listens to what OpenAL actually mixes for a voice.
#include <gtest/gtest.h>

#include "MixedOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace {

TEST(WaveOutputTest, KickSoundsForItsLengthAndScalesWithVolume) {
    TempFolder folder;
    const auto wave = folder / "mixed.wav";
    mixed::RouteOutputToFile(folder, wave);
    size_t kickFrames = 0;
    {
        auto kick = engine::AudioClip::LoadFromFile(mixed::kKick);
        // The frame count is later held against the mixed file, so the clip must share the mix's
        // sample rate for the two lengths to be comparable.
        ASSERT_EQ(kick->frequency(), mixed::kFrequency);
        kickFrames = static_cast<size_t>(kick->samples());
        engine::AudioVoice voice;
        voice.setClip(kick);
        // Plays at full volume, then at a tenth, each to its end, which puts two separate kicks in
        // the file for the 0.1 ratio below.
        for (float volume : {1.0f, 0.1f}) {
            voice.setVolume(volume);
            voice.Play();
            mixed::WhilePlaying([&] { return voice.isPlaying(); });
        }
    }
    engine::AudioDevice::Release();  // closing the device finishes the file
    mixed::ExpectTwoKicks(wave, kickFrames, 0.1f);
}

}  // namespace
