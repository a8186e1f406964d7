/*
 * Drives an AudioVoice through its settings and playback and checks what it reports. The clips are
 * square waves built in memory, so no sound file is involved. What a call must settle by itself,
 * such as a stop or a change of clip, is checked at once, while progress and natural ends are
 * polled for with WaitUntil. The clip lengths serve this: a second leaves time to look while a
 * sound plays, and a tenth of a second is over quickly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"

using engine::AudioClip;
using engine::AudioVoice;

namespace {

using namespace std::chrono_literals;

// The null output mixes in real time, so play state changes only as wall-clock time passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 3000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The deadline is looked at only after the condition has failed, so a condition that
        // became true during the last sleep still counts, even when that sleep overran the limit.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The sign flips every 50 samples, so a period is 100 samples and the tone 220.5 Hz. A length of
// 0.1 s gives 2205 samples; one too short for a single sample would give an empty vector, which
// FromSamples refuses.
std::shared_ptr<AudioClip> SquareClip(const char* name, double seconds) {
    constexpr int kFrequency = 22050;
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * kFrequency));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 50) % 2 == 0 ? 8000 : -8000;
    }
    return AudioClip::FromSamples(name, 1, kFrequency, samples);
}

class AudioVoiceTest : public testing::Test {
protected:
    AudioVoice voice;
    std::shared_ptr<AudioClip> second = SquareClip("second", 1.0);
    std::shared_ptr<AudioClip> blip = SquareClip("blip", 0.1);
};

TEST_F(AudioVoiceTest, StartsIdleWithUnitVolumeAndPitch) {
    EXPECT_EQ(voice.clip(), nullptr);
    EXPECT_EQ(voice.volume(), 1.0f);
    EXPECT_EQ(voice.pitch(), 1.0f);
    EXPECT_FALSE(voice.loop());
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.0f);
}

TEST_F(AudioVoiceTest, PlayWithoutClipDoesNothing) {
    voice.Play();
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(AudioVoiceTest, VolumeIsClampedToUnitRange) {
    const std::vector<std::pair<float, float>> cases = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        voice.setVolume(given);
        EXPECT_EQ(voice.volume(), kept) << given;
    }
}

TEST_F(AudioVoiceTest, PitchMustBePositive) {
    // A bad pitch is refused with an exception, whereas a bad volume is clamped.
    EXPECT_THROW(voice.setPitch(0.0f), std::invalid_argument);
    EXPECT_THROW(voice.setPitch(-1.0f), std::invalid_argument);
    voice.setPitch(1.5f);
    EXPECT_EQ(voice.pitch(), 1.5f);
}

TEST_F(AudioVoiceTest, PlayAdvancesTimeAndStopResetsIt) {
    voice.setClip(second);
    voice.Play();
    EXPECT_TRUE(voice.isPlaying());
    // Right after Play the time may still read 0, because the mixer has not run yet.
    EXPECT_TRUE(WaitUntil([&] { return voice.time() > 0.0f; }));
    EXPECT_LT(voice.time(), second->length());
    voice.Stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.0f);
}

TEST_F(AudioVoiceTest, OneShotEndsByItself) {
    voice.setClip(blip);
    voice.Play();
    EXPECT_TRUE(WaitUntil([&] { return !voice.isPlaying(); }));
    // A sound that ran out reads 0 like a stopped one, not its full length.
    EXPECT_EQ(voice.time(), 0.0f);
}

TEST_F(AudioVoiceTest, LoopKeepsPlayingWithinTheClip) {
    voice.setClip(blip);
    voice.setLoop(true);
    voice.Play();
    std::this_thread::sleep_for(300ms);  // three times the clip's length
    EXPECT_TRUE(voice.isPlaying());
    // Time wraps at the loop point; without that it would read about 0.3 s here, beyond the 0.1 s
    // clip.
    EXPECT_LT(voice.time(), blip->length());
    voice.setLoop(false);
    EXPECT_TRUE(WaitUntil([&] { return !voice.isPlaying(); }))
        << "a loop switched off ends at the clip's end";
}

TEST_F(AudioVoiceTest, SetTimeBeforePlayStartsThere) {
    voice.setClip(second);
    voice.setTime(0.5f);
    voice.Play();
    // Playback may have moved on already, so the start is a lower bound and not an exact value.
    EXPECT_GE(voice.time(), 0.5f);
}

TEST_F(AudioVoiceTest, ChangingTheClipStops) {
    voice.setClip(second);
    voice.Play();
    voice.setClip(blip);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.clip(), blip);
}

TEST_F(AudioVoiceTest, VoicesShareAClip) {
    AudioVoice other;
    voice.setClip(second);
    other.setClip(second);
    voice.Play();
    other.Play();
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(other.isPlaying());
    // The voices share the clip's samples but not their play state.
    other.Stop();
    EXPECT_TRUE(voice.isPlaying());
}

}  // namespace
