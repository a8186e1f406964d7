// The first level's mix as a player hears it, through OpenAL Soft's wave-file output, played by the
// autoplayer in real time: each blow plays a hit variant other than the one before, the music
// ducks under each hit, never passes -1 dBFS, and each hit peaks well above the music around it.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "LevelSession.h"
#include "MixedOutput.h"
#include "autoplay/AutoPlayer.h"
#include "engine/audio/AudioDevice.h"
#include "services/sound/SoundManager.h"
#include "state/Data.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = mixed::kFrequency;
const std::filesystem::path kSounds = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Sounds";
const double kCeiling = std::pow(10.0, -1.0 / 20.0);

double Decibels(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

size_t FrameAt(double seconds) {
    return static_cast<size_t>(std::max(0.0, seconds) * kRate);
}

size_t FirstSound(const soundfiles::FloatSound& sound) {
    for (size_t i = 0; i < sound.interleaved.size(); ++i)
        if (std::fabs(sound.interleaved[i]) > 1e-4f)
            return i / static_cast<size_t>(sound.channels);
    return static_cast<size_t>(sound.frames);
}

// The music as the mix carries it: the stereo track started at `offset` frames of the mix, each
// output channel a least-squares blend of the track's two channels over a stretch of the mix. Other
// sounds are not the music, so over a stretch they add little to the fit.
class MusicInMix {
public:
    MusicInMix(const soundfiles::FloatSound& mix, const soundfiles::FloatSound& music, size_t offset)
        : mix_(mix), music_(music), offset_(offset) {}

    double Track(size_t frame, int channel) const {
        if (frame < offset_)
            return 0.0;
        // The track loops.
        size_t at = (frame - offset_) % static_cast<size_t>(music_.frames);
        return music_.interleaved[at * 2 + static_cast<size_t>(channel)];
    }

    struct Fit {
        double gain[2][2] = {{0, 0}, {0, 0}};  // [output channel][track channel]
    };
    Fit FitOver(size_t from, size_t to) const {
        double ll = 0, lr = 0, rr = 0, outL[2] = {0, 0}, outR[2] = {0, 0};
        for (size_t f = from; f < to; ++f) {
            double a = Track(f, 0), b = Track(f, 1);
            ll += a * a, lr += a * b, rr += b * b;
            for (int c = 0; c < 2; ++c) {
                outL[c] += a * mix_.interleaved[f * 2 + c];
                outR[c] += b * mix_.interleaved[f * 2 + c];
            }
        }
        Fit fit;
        const double det = ll * rr - lr * lr;
        for (int c = 0; c < 2 && det != 0; ++c) {
            fit.gain[c][0] = (outL[c] * rr - outR[c] * lr) / det;
            fit.gain[c][1] = (outR[c] * ll - outL[c] * lr) / det;
        }
        return fit;
    }
    double Music(const Fit& fit, size_t frame, int channel) const {
        return fit.gain[channel][0] * Track(frame, 0) + fit.gain[channel][1] * Track(frame, 1);
    }
    // Root mean square of the fitted music over the stretch, both channels.
    double Rms(const Fit& fit, size_t from, size_t to) const {
        double sum = 0;
        for (size_t f = from; f < to; ++f)
            for (int c = 0; c < 2; ++c)
                sum += Music(fit, f, c) * Music(fit, f, c);
        return std::sqrt(sum / double(2 * (to - from)));
    }
    // The music's level over a stretch, fitted over that stretch alone.
    double LevelOver(double from, double to) const {
        return Rms(FitOver(FrameAt(from), FrameAt(to)), FrameAt(from), FrameAt(to));
    }
    // The gain the mixer plays the track at over a stretch (the blend's size).
    double GainOver(double from, double to) const {
        const Fit fit = FitOver(FrameAt(from), FrameAt(to));
        double sum = 0;
        for (const auto& row : fit.gain)
            for (double g : row)
                sum += g * g;
        return std::sqrt(sum);
    }
    // Everything but the music, both channels summed, over a stretch.
    std::vector<double> Rest(const Fit& fit, size_t from, size_t to) const {
        std::vector<double> rest;
        for (size_t f = from; f < to; ++f)
            rest.push_back(mix_.interleaved[f * 2] - Music(fit, f, 0) + mix_.interleaved[f * 2 + 1] -
                           Music(fit, f, 1));
        return rest;
    }

private:
    const soundfiles::FloatSound& mix_;
    const soundfiles::FloatSound& music_;
    size_t offset_;
};

// How much of `sound` the clip explains at its best lag (1: the clip alone, 0: nothing of it), and
// that lag in frames.
struct Match {
    double likeness = 0;
    size_t lag = 0;
};
Match Likeness(const std::vector<double>& sound, const soundfiles::FloatSound& clip) {
    const size_t length = std::min(static_cast<size_t>(clip.frames), static_cast<size_t>(0.12 * kRate));
    double clipEnergy = 0;
    for (size_t i = 0; i < length; ++i)
        clipEnergy += double(clip.interleaved[i]) * clip.interleaved[i];
    Match best;
    for (size_t lag = 0; lag + length <= sound.size(); lag += 2) {
        double dot = 0, energy = 0;
        for (size_t i = 0; i < length; ++i) {
            dot += sound[lag + i] * clip.interleaved[i];
            energy += sound[lag + i] * sound[lag + i];
        }
        if (energy > 0 && dot / std::sqrt(energy * clipEnergy) > best.likeness)
            best = {dot / std::sqrt(energy * clipEnergy), lag};
    }
    return best;
}

struct Blow {
    double at = -1;  // seconds into the mix by the end of the frame that played its hit
    std::string variant;
};

TEST(LevelSoundMix, HitVariantsDuckTheMusicWhichStaysUnderTheCeiling) {
    TempFolder folder;
    const auto wave = folder / "first-level-mix.wav";
    mixed::RouteOutputToFile(folder, wave);
    std::shared_ptr<engine::AudioDevice> device = engine::AudioDevice::Shared();
    const Clock::time_point opened = Clock::now();
    auto since = [&] { return std::chrono::duration<double>(Clock::now() - opened).count(); };
    std::vector<Blow> blows;
    double firstPosing = -1, cleared = -1;
    {
        LevelSession session(
            "LevelSoundMix",
            "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n");
        session.KeepRealTime();
        int id = Log::Subscribe([&](const std::string& line, const std::string&, engine::LogType) {
            if (firstPosing < 0 && line.starts_with("[Level.CoSetIk]"))
                firstPosing = since();
        });
        AutoPlayer player(1, false, [](const AutoPlayer::Attempt&) {});
        // A blow's hit is a new variant (never the same twice running), played in the frame just run.
        std::string lastVariant;
        for (int frame = 0; frame < 60 * 90 && cleared < 0; ++frame) {
            player.Feed(&session.data());
            session.Frame();
            if (Pelto::SoundManager* sound = Pelto::SoundManager::Instance;
                sound && sound->LastVariant() != lastVariant) {
                lastVariant = sound->LastVariant();
                blows.push_back({since(), lastVariant});
            }
            if (session.data().level && session.data().level->cleared)
                cleared = since();
        }
        session.RunUntil([] { return false; }, 40);
        Log::Unsubscribe(id);
        ASSERT_GT(cleared, 0) << "the autoplayer clears the first level";
        EXPECT_TRUE(session.exceptions().empty()) << session.exceptions().front();
    }
    device.reset();
    engine::AudioDevice::Release();  // closing the device finishes the file

    const soundfiles::FloatSound mix = soundfiles::Read(wave);
    const soundfiles::FloatSound music = soundfiles::Read(kSounds / "bgm_level.ogg");
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(music.frequency, kRate);
    ASSERT_EQ(blows.size(), 2u) << "the first level has two enemies";
    ASSERT_GT(firstPosing, 1.0);

    const size_t heard = FirstSound(mix);
    const MusicInMix inMix(mix, music, heard - std::min(heard, FirstSound(music)));
    // Before the first posing phase the music plays alone: its own level there, fitted once.
    const double musicFrom = double(heard) / kRate + 0.05, musicTo = firstPosing - 0.05;
    ASSERT_GT(musicTo - musicFrom, 0.5) << "half a second of music alone";
    const auto plain = inMix.FitOver(FrameAt(musicFrom), FrameAt(musicTo));

    // The ceiling: the whole loop at the level the mix plays it, and the mix itself while the
    // music plays alone.
    double loopPeak = 0;
    for (size_t f = FrameAt(musicFrom); f < FrameAt(musicFrom) + static_cast<size_t>(music.frames); ++f)
        for (int c = 0; c < 2; ++c)
            loopPeak = std::max(loopPeak, std::fabs(inMix.Music(plain, f, c)));
    float alonePeak = 0;
    for (size_t i = FrameAt(musicFrom) * 2; i < FrameAt(musicTo) * 2; ++i)
        alonePeak = std::max(alonePeak, std::fabs(mix.interleaved[i]));
    std::printf("music: loop peak %.1f dBFS, peak alone in the mix %.1f dBFS\n", Decibels(loopPeak),
                Decibels(alonePeak));
    EXPECT_LE(loopPeak, kCeiling) << "the music passes -1 dBFS somewhere in its loop";
    EXPECT_LE(alonePeak, kCeiling);

    std::vector<soundfiles::FloatSound> variants;
    for (const char* name : {"se_hit1", "se_hit2", "se_hit3"})
        variants.push_back(soundfiles::Read(kSounds / (std::string(name) + ".wav")));
    for (size_t b = 0; b < blows.size(); ++b) {
        const Blow& blow = blows[b];
        SCOPED_TRACE(fmt::format("blow {} at {:.2f} s", b + 1, blow.at));
        // The hit: where one of the variants sounds, besides the music, around the end of the frame
        // that played it (the output runs a little ahead of the clock, the frame a little behind).
        const double from = blow.at - 0.2;
        const auto fit = inMix.FitOver(FrameAt(from - 1.0), FrameAt(from + 1.0));
        const std::vector<double> rest = inMix.Rest(fit, FrameAt(from), FrameAt(from + 0.6));
        std::vector<Match> matches;
        for (const auto& variant : variants)
            matches.push_back(Likeness(rest, variant));
        const size_t heardVariant =
            size_t(std::max_element(matches.begin(), matches.end(),
                                    [](Match a, Match b) { return a.likeness < b.likeness; }) -
                   matches.begin());
        const double hitAt = from + double(matches[heardVariant].lag) / kRate;
        double hitPeak = 0;
        for (size_t f = FrameAt(hitAt - 0.01); f < FrameAt(hitAt + 0.3); ++f)
            hitPeak = std::max({hitPeak, double(std::fabs(mix.interleaved[f * 2])),
                                double(std::fabs(mix.interleaved[f * 2 + 1]))});
        const double musicAround = inMix.LevelOver(hitAt - 0.5, hitAt + 0.5);
        // The ducking: how loud the mixer plays the track (the fitted gain, whatever the music does
        // meanwhile) just before the hit and under it.
        const double before = inMix.GainOver(hitAt - 0.9, hitAt - 0.15);
        const double under = inMix.GainOver(hitAt + 0.05, hitAt + 0.35);
        std::printf(
            "blow %zu at %.2f s: %s (likeness %.2f %.2f %.2f), hit at %.2f s peaks %.1f dBFS, "
            "%.1f dB over the music's RMS around it; music %.1f dB under the hit\n",
            b + 1, blow.at, blow.variant.c_str(), matches[0].likeness, matches[1].likeness,
            matches[2].likeness, hitAt, Decibels(hitPeak), Decibels(hitPeak / musicAround),
            Decibels(before / under));
        EXPECT_EQ("se_hit" + std::to_string(heardVariant + 1), blow.variant)
            << "the variant heard is the one played";
        EXPECT_GT(matches[heardVariant].likeness, 0.8);
        EXPECT_GE(Decibels(hitPeak / musicAround), 6.0) << "the hit stands out of the music";
        EXPECT_GE(Decibels(before / under), 6.0) << "the music ducks under the hit";
        EXPECT_LE(hitPeak, 1.0) << "the mix clips";
    }
    EXPECT_NE(blows[0].variant, blows[1].variant) << "two blows in a row sound alike";
}

}  // namespace
