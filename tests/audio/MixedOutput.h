#pragma once

// Reading what OpenAL Soft's wave-file output mixed. That output is chosen by a config file read at the
// first device open, so tests using it run in processes of their own.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "SoundFiles.h"
#include "TempFolder.h"

namespace mixed {

using namespace std::chrono_literals;

inline const std::filesystem::path kKick =
    std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Sounds/se_kick.wav";
inline constexpr int kFrequency = 44100;
inline constexpr float kSilence = 1e-6f;

// Float samples at the clip's rate, no limiter or dither: what comes out is the clip times the gain.
inline void RouteOutputToFile(const TempFolder& folder, const std::filesystem::path& wave) {
    const auto conf = folder / "alsoft.conf";
    std::ofstream(conf) << fmt::format(
        "[general]\ndrivers=wave\nfrequency={}\nchannels=stereo\nsample-type=float32\n"
        "output-limiter=false\ndither=false\nhrtf=false\n[wave]\nfile={}\n",
        kFrequency, wave.string());
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

// Calls `step` every few milliseconds while `playing` holds (at most 3 s), then leaves 200 ms of silence.
inline void WhilePlaying(
    const std::function<bool()>& playing, const std::function<void()>& step = [] {}) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (playing() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        step();
    }
    std::this_thread::sleep_for(200ms);
}

// The loudest channel of each frame.
inline std::vector<float> FrameLevels(const soundfiles::FloatSound& sound) {
    std::vector<float> levels(static_cast<size_t>(sound.frames));
    for (size_t frame = 0; frame < levels.size(); ++frame) {
        for (int c = 0; c < sound.channels; ++c) {
            levels[frame] = std::max(levels[frame], std::fabs(sound.interleaved[frame * sound.channels + c]));
        }
    }
    return levels;
}

inline size_t FirstSoundAfter(const std::vector<float>& levels, size_t from) {
    auto it = std::find_if(levels.begin() + static_cast<std::ptrdiff_t>(std::min(from, levels.size())),
                           levels.end(), [](float level) { return level > kSilence; });
    return static_cast<size_t>(it - levels.begin());
}

inline float PeakOf(const std::vector<float>& levels, size_t from, size_t count) {
    const auto first = levels.begin() + static_cast<std::ptrdiff_t>(from);
    return *std::max_element(first, first + static_cast<std::ptrdiff_t>(count));
}

// The two plays of the kick in the mixed file: the first sounds for its whole length and then stops, the
// second peaks at `ratio` of the first (within 1 %).
inline void ExpectTwoKicks(const std::filesystem::path& wave, size_t kickFrames, float ratio) {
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
    EXPECT_NEAR(PeakOf(levels, quiet, kickFrames) / PeakOf(levels, loud, kickFrames), ratio, ratio * 0.01f);
}

}  // namespace mixed
