// The real game, headless, through OpenAL Soft's wave-file output: what a player would hear of the
// first level. The music sounds from the level's start, and the blow's kick stands out of it at the
// moment the blow lands. Frames keep the wall clock's pace, since the output mixes in real time.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "MixedOutput.h"
#include "engine/audio/AudioDevice.h"
#include "state/Data.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = mixed::kFrequency;
constexpr double kWindow = 0.02;  // seconds per loudness reading

size_t WindowAt(double seconds) {
    return static_cast<size_t>(std::max(0.0, seconds) / kWindow);
}

size_t FirstSound(const soundfiles::FloatSound& sound) {
    for (size_t i = 0; i < sound.interleaved.size(); ++i)
        if (std::fabs(sound.interleaved[i]) > 1e-4f)
            return i / static_cast<size_t>(sound.channels);
    return static_cast<size_t>(sound.frames);
}

// The mix with the music taken out: the stereo music track, started at `offset` frames into the
// mix, is fitted to it over `fit` frames (each output channel as a blend of the track's two, which
// allows for how the mixer pans a stereo source), and subtracted. What is left is every other sound.
struct MusicRemoved {
    std::vector<float> left, right;
    double fitError = 0;  // mean square of what is left over the fitted stretch
};

MusicRemoved RemoveMusic(const soundfiles::FloatSound& mix, const soundfiles::FloatSound& music,
                         size_t offset, size_t fitFrom, size_t fitCount) {
    auto track = [&](size_t frame, int channel) {
        if (frame < offset || frame - offset >= static_cast<size_t>(music.frames))
            return 0.0;
        return double(music.interleaved[(frame - offset) * 2 + channel]);
    };
    // Normal equations of the least-squares blend, the same two unknowns for each output channel.
    double ll = 0, lr = 0, rr = 0, outL[2] = {0, 0}, outR[2] = {0, 0};
    for (size_t f = fitFrom; f < fitFrom + fitCount; ++f) {
        double a = track(f, 0), b = track(f, 1);
        ll += a * a, lr += a * b, rr += b * b;
        for (int c = 0; c < 2; ++c) {
            outL[c] += a * mix.interleaved[f * 2 + c];
            outR[c] += b * mix.interleaved[f * 2 + c];
        }
    }
    const double det = ll * rr - lr * lr;
    double gainL[2], gainR[2];
    for (int c = 0; c < 2; ++c) {
        gainL[c] = det != 0 ? (outL[c] * rr - outR[c] * lr) / det : 0;
        gainR[c] = det != 0 ? (outR[c] * ll - outL[c] * lr) / det : 0;
    }
    MusicRemoved left;
    left.left.resize(static_cast<size_t>(mix.frames));
    left.right.resize(static_cast<size_t>(mix.frames));
    for (size_t f = 0; f < static_cast<size_t>(mix.frames); ++f) {
        double a = track(f, 0), b = track(f, 1);
        left.left[f] = float(mix.interleaved[f * 2] - gainL[0] * a - gainR[0] * b);
        left.right[f] = float(mix.interleaved[f * 2 + 1] - gainL[1] * a - gainR[1] * b);
    }
    for (size_t f = fitFrom; f < fitFrom + fitCount; ++f)
        left.fitError += double(left.left[f]) * left.left[f] + double(left.right[f]) * left.right[f];
    left.fitError /= double(fitCount);
    return left;
}

// Root-mean-square loudness of each 20 ms, both channels together.
std::vector<double> Loudness(const std::vector<float>& left, const std::vector<float>& right) {
    const size_t window = static_cast<size_t>(kWindow * kRate);
    std::vector<double> levels;
    for (size_t at = 0; at + window <= left.size(); at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += double(left[i]) * left[i] + double(right[i]) * right[i];
        levels.push_back(std::sqrt(sum / double(2 * window)));
    }
    return levels;
}

TEST(LevelSoundTest, TheMusicPlaysFromTheStartAndTheBlowSoundsWhenItLands) {
    TempFolder folder;
    const auto wave = folder / "first-level.wav";
    mixed::RouteOutputToFile(folder, wave);
    // The mix starts with the device: the file's first sample is this moment.
    std::shared_ptr<engine::AudioDevice> device = engine::AudioDevice::Shared();
    const Clock::time_point opened = Clock::now();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - opened).count(); };
    double blowAt = -1;
    {
        LevelSession session(
            "LevelSound",
            "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
        session.KeepRealTime();
        int id = Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
            if (blowAt < 0 && line.starts_with("[Level.Attack] "))
                blowAt = since();
        });
        bool landed = LandBlow(session);
        // Long enough for the kick to ring out.
        session.RunUntil([] { return false; }, 60);
        Log::Unsubscribe(id);
        ASSERT_TRUE(landed) << "the blow on the first enemy";
        EXPECT_TRUE(session.exceptions().empty()) << session.exceptions().front();
    }
    const double ended = since();
    device.reset();
    engine::AudioDevice::Release();  // closing the device finishes the file

    const soundfiles::FloatSound mix = soundfiles::Read(wave);
    const soundfiles::FloatSound music =
        soundfiles::Read(std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Sounds/bgm_level.ogg");
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(music.channels, 2);
    ASSERT_EQ(music.frequency, kRate);
    ASSERT_GT(mix.frames, static_cast<std::int64_t>((ended - 0.5) * kRate)) << "the mix covers the whole run";
    ASSERT_GT(blowAt, 1.5) << "the blow lands after the level's opening walk";

    // The music: heard within the first seconds of the level (its file loads in the background)
    // and never silent for 100 ms from then until the blow.
    const size_t heard = FirstSound(mix);
    const double musicAt = double(heard) / kRate;
    EXPECT_LT(musicAt, 3.0) << "the music starts with the level";
    ASSERT_LT(musicAt + 1.2, blowAt) << "a second of music alone before the blow";
    {
        std::vector<float> left(static_cast<size_t>(mix.frames)), right(left.size());
        for (size_t f = 0; f < left.size(); ++f)
            left[f] = mix.interleaved[f * 2], right[f] = mix.interleaved[f * 2 + 1];
        const std::vector<double> levels = Loudness(left, right);
        for (size_t at = WindowAt(musicAt + 0.05); at + 5 < WindowAt(blowAt); at += 5) {
            double loudest = *std::max_element(levels.begin() + at, levels.begin() + at + 5);
            EXPECT_GT(loudest, 1e-3) << fmt::format("the music falls silent at {:.2f} s", at * kWindow);
        }
    }

    // Take the music out, lined up on its first sound, fitted over the second before the blow.
    const size_t offset = heard - std::min(heard, FirstSound(music));
    const size_t fitFrom = static_cast<size_t>((blowAt - 1.1) * kRate);
    const size_t fitCount = static_cast<size_t>(kRate);
    MusicRemoved rest = RemoveMusic(mix, music, offset, fitFrom, fitCount);
    const std::vector<double> levels = Loudness(rest.left, rest.right);
    const double quiet =
        *std::max_element(levels.begin() + WindowAt(blowAt - 1.1), levels.begin() + WindowAt(blowAt - 0.1));
    // The kick: the first loud sound left once the blow lands, a moment after it (the clip loads
    // on its first play).
    const auto kick = std::find_if(levels.begin() + WindowAt(blowAt - 0.1), levels.end(),
                                   [](double level) { return level > 0.02; });
    ASSERT_NE(kick, levels.end()) << "no sound besides the music after the blow";
    const double kickAt = double(kick - levels.begin()) * kWindow;
    const double kickPeak = *std::max_element(kick, std::min(levels.end(), kick + 10));
    std::printf("music from %.2f s; blow logged at %.2f s; kick at %.2f s, peak %.4f; the rest before %.5f\n",
                musicAt, blowAt, kickAt, kickPeak, quiet);
    EXPECT_LT(quiet, 0.005) << "the music alone is all there is before the blow";
    EXPECT_GT(kickAt, blowAt - 0.05);
    EXPECT_LT(kickAt, blowAt + 1.0) << "the kick sounds as the blow lands";
    EXPECT_GT(kickPeak, 0.05);
}

}  // namespace
