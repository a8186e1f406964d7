// The committed sounds are what the generator makes, and they have the shape the game expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "SoundFiles.h"
#include "TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "soundgen/SoundSet.h"

namespace {

// Regenerated sounds go to a TempFolder in the tests below, so a run compares against this folder
// without writing to it.
const std::filesystem::path kSounds = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Sounds";

// Binary mode keeps line-end translation out of the comparison. A file that can't be opened gives
// an empty string instead of an error, which is why the kick test checks for emptiness before it
// compares.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The largest absolute sample over all channels, so for stereo it is the louder side. Without
// samples it returns 0, whose decibel value is minus infinity and misses any finite target.
float Peak(const soundfiles::FloatSound& sound) {
    float peak = 0.0f;
    for (float s : sound.interleaved) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(SoundRegenerationTest, KickRegeneratesByteForByte) {
    TempFolder regenerated;
    const std::string fresh = Bytes(soundgen::WriteKick(regenerated.path()));
    const std::string committed = Bytes(kSounds / soundgen::kKickFileName);
    ASSERT_FALSE(committed.empty()) << "run soundgen to write " << kSounds;
    // Comparing inside EXPECT_TRUE keeps gtest from printing the bytes of both files when they
    // differ.
    EXPECT_TRUE(committed == fresh)
        << "se_kick.wav differs from the generator's output; run soundgen and commit it";
}

// Vorbis streams carry a random serial number, so the music is compared by its decoded sound.
TEST(SoundRegenerationTest, MusicRegeneratesToTheSameSound) {
    TempFolder regenerated;
    const auto fresh = soundfiles::Read(soundgen::WriteLevelMusic(regenerated.path()));
    const auto committed = soundfiles::Read(kSounds / soundgen::kLevelMusicFileName);
    // These have to be assertions that end the test: the loop below indexes both sounds by the
    // committed one's size, so equal channels and frames keep it inside the fresh one.
    ASSERT_EQ(committed.channels, fresh.channels);
    ASSERT_EQ(committed.frequency, fresh.frequency);
    ASSERT_EQ(committed.frames, fresh.frames);
    float largestDifference = 0.0f;
    for (size_t i = 0; i < committed.interleaved.size(); ++i) {
        largestDifference =
            std::max(largestDifference, std::fabs(committed.interleaved[i] - fresh.interleaved[i]));
    }
    EXPECT_LT(largestDifference, 1e-3f) << "bgm_level.ogg no longer matches the generator; run soundgen";
}

TEST(SoundContentTest, KickIsShortMonoAndPeaksNearMinusOneDecibel) {
    const auto kick = soundfiles::Read(kSounds / soundgen::kKickFileName);
    EXPECT_EQ(kick.channels, 1);
    EXPECT_EQ(kick.frequency, 44100);
    // At 44100 Hz this allows 10584 to 11466 frames.
    EXPECT_NEAR(static_cast<double>(kick.frames) / kick.frequency, 0.25, 0.01);
    // Minus one decibel is an amplitude of about 0.891, and the tolerance lets it lie between
    // about 0.886 and 0.896.
    EXPECT_NEAR(20.0 * std::log10(Peak(kick)), -1.0, 0.05);
    EXPECT_LT(std::fabs(kick.interleaved.front()), 1e-3f) << "starts without a step";
    EXPECT_LT(std::fabs(kick.interleaved.back()), 1e-3f) << "ends without a step";
}

TEST(SoundContentTest, MusicIsASmallStereoLoop) {
    const auto path = kSounds / soundgen::kLevelMusicFileName;
    const auto music = soundfiles::Read(path);
    const double seconds = static_cast<double>(music.frames) / music.frequency;
    EXPECT_EQ(music.channels, 2);
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 30.0);
    // The limit is 1 MiB for the encoded file, not for the decoded samples.
    EXPECT_LT(std::filesystem::file_size(path), 1u << 20);
    EXPECT_LE(Peak(music), 1.0f);
    // Tails were mixed around to the start, so the last frame runs on into the first.
    const size_t last = music.interleaved.size() - 2;
    // Samples are interleaved, so the final frame's left and right are the last two values. Each
    // is compared with its own side of the first frame; a larger jump would be a click at every
    // loop.
    EXPECT_NEAR(music.interleaved[last], music.interleaved[0], 0.05f);
    EXPECT_NEAR(music.interleaved[last + 1], music.interleaved[1], 0.05f);
}

// Every other effect: written again byte for byte, mono, a few seconds at most, at its peak, and
// starting and ending without a step.
TEST(SoundContentTest, EffectsRegenerateAndHaveTheirShape) {
    TempFolder regenerated;
    for (const soundgen::EffectFile& effect : soundgen::kEffects) {
        SCOPED_TRACE(effect.name);
        // The table's names have no extension, so it is added here to find the committed file.
        const auto committed = kSounds / (std::string(effect.name) + ".wav");
        EXPECT_TRUE(Bytes(committed) == Bytes(soundgen::WriteEffect(regenerated.path(), effect)))
            << "run soundgen and commit " << committed;
        const auto sound = soundfiles::Read(committed);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_LE(static_cast<double>(sound.frames) / sound.frequency, 3.0);
        // Each effect has its own target peak in the table, unlike the kick's fixed one.
        EXPECT_NEAR(20.0 * std::log10(Peak(sound)), effect.peakDecibels, 0.05);
        EXPECT_LT(std::fabs(sound.interleaved.front()), 2e-3f);
        EXPECT_LT(std::fabs(sound.interleaved.back()), 2e-3f);
    }
}

// The music leaves room above it, also where Vorbis rings past the synthesised peak.
TEST(SoundContentTest, MusicStaysUnderMinusOneDecibel) {
    const auto music = soundfiles::Read(kSounds / soundgen::kLevelMusicFileName);
    // Decoded samples are measured, so what the encoder adds counts too. The two limits leave a
    // window from 1.5 dB below the generator's peak up to -1 dB.
    EXPECT_LE(20.0 * std::log10(Peak(music)), -1.0);
    EXPECT_GE(20.0 * std::log10(Peak(music)), soundgen::kMusicPeakDecibels - 1.5) << "not needlessly quiet";
}

TEST(SoundContentTest, BothLoadAsClipsNamedAfterTheirFiles) {
    // A clip's name is the file name without folder or extension, for the wave file and the Ogg
    // file alike.
    EXPECT_EQ(engine::AudioClip::LoadFromFile(kSounds / soundgen::kKickFileName)->name(), "se_kick");
    EXPECT_EQ(engine::AudioClip::LoadFromFile(kSounds / soundgen::kLevelMusicFileName)->name(), "bgm_level");
}

}  // namespace
