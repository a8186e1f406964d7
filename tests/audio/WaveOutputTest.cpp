// Listens to what OpenAL actually mixes, through OpenAL Soft's wave-file output. That output is chosen by
// a config file read at the first device open, so this runs in a process of its own.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "SoundFiles.h"
#include "TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

using namespace std::chrono_literals;

namespace {

const std::filesystem::path kKick = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Sounds/se_kick.wav";
constexpr int kFrequency = 44100;
constexpr float kSilence = 1e-6f;

// Float samples at the clip's rate, no limiter or dither: what comes out is the clip times the gain.
void RouteOutputToFile(const TempFolder& folder, const std::filesystem::path& wave) {
    const auto conf = folder / "alsoft.conf";
    std::ofstream(conf) << fmt::format(
        "[general]\ndrivers=wave\nfrequency={}\nchannels=stereo\nsample-type=float32\n"
        "output-limiter=false\ndither=false\nhrtf=false\n[wave]\nfile={}\n",
        kFrequency, wave.string());
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

void PlayToTheEnd(engine::AudioVoice& voice, float volume) {
    voice.setVolume(volume);
    voice.Play();
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (voice.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    std::this_thread::sleep_for(200ms);  // silence between the two plays
}

// The loudest channel of each frame.
std::vector<float> FrameLevels(const soundfiles::FloatSound& sound) {
    std::vector<float> levels(static_cast<size_t>(sound.frames));
    for (size_t frame = 0; frame < levels.size(); ++frame) {
        for (int c = 0; c < sound.channels; ++c) {
            levels[frame] = std::max(levels[frame], std::fabs(sound.interleaved[frame * sound.channels + c]));
        }
    }
    return levels;
}

size_t FirstSoundAfter(const std::vector<float>& levels, size_t from) {
    auto it = std::find_if(levels.begin() + static_cast<std::ptrdiff_t>(std::min(from, levels.size())),
                           levels.end(), [](float level) { return level > kSilence; });
    return static_cast<size_t>(it - levels.begin());
}

float PeakOf(const std::vector<float>& levels, size_t from, size_t count) {
    const auto first = levels.begin() + static_cast<std::ptrdiff_t>(from);
    return *std::max_element(first, first + static_cast<std::ptrdiff_t>(count));
}

TEST(WaveOutputTest, KickSoundsForItsLengthAndScalesWithVolume) {
    TempFolder folder;
    const auto wave = folder / "mixed.wav";
    RouteOutputToFile(folder, wave);
    size_t kickFrames = 0;
    {
        auto kick = engine::AudioClip::LoadFromFile(kKick);
        ASSERT_EQ(kick->frequency(), kFrequency);
        kickFrames = static_cast<size_t>(kick->samples());
        engine::AudioVoice voice;
        voice.setClip(kick);
        PlayToTheEnd(voice, 1.0f);
        PlayToTheEnd(voice, 0.1f);
    }
    engine::AudioDevice::Release();  // closing the device finishes the file

    const auto levels = FrameLevels(soundfiles::Read(wave));
    const size_t window = kFrequency / 100;
    const size_t loud = FirstSoundAfter(levels, 0);
    ASSERT_LT(loud + kickFrames + window, levels.size()) << "nothing was mixed into " << wave;
    for (size_t at = loud; at + 2 * window <= loud + kickFrames; at += window) {
        EXPECT_GT(PeakOf(levels, at, window), 1e-3f)
            << "silent 10 ms at " << (at - loud) / double(kFrequency) << " s";
    }
    const size_t afterKick = loud + kickFrames + 64;
    EXPECT_LT(PeakOf(levels, afterKick, window), kSilence) << "the one-shot stops at its end";

    const size_t quiet = FirstSoundAfter(levels, afterKick);
    ASSERT_LT(quiet + kickFrames, levels.size()) << "the second play is missing";
    const float ratio = PeakOf(levels, quiet, kickFrames) / PeakOf(levels, loud, kickFrames);
    EXPECT_NEAR(ratio, 0.1f, 0.001f) << "volume 0.1 is -20 dB";
}

}  // namespace
