#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

inline constexpr const char* kKickFileName = "se_kick.wav";
inline constexpr const char* kLevelMusicFileName = "bgm_level.ogg";
inline constexpr int kSampleRate = 44100;
// Peak level of every generated effect, dBFS.
inline constexpr double kPeakDecibels = -1.0;
// Peak level of the music, dBFS: far enough below the effects that a blow stands out of it, and
// below -1 dBFS even where Vorbis rings over the input.
inline constexpr double kMusicPeakDecibels = -3.0;

// The effects besides the kick, each written as <name>.wav.
struct EffectFile {
    const char* name;
    // Peak level, dBFS: a stinger or a tick need not be as loud as a blow.
    double peakDecibels;
};
inline constexpr EffectFile kEffects[] = {
    {"se_hit1", kPeakDecibels}, {"se_hit2", kPeakDecibels}, {"se_hit3", kPeakDecibels},
    {"se_slow_in", -6.0},       {"se_slow_out", -6.0},      {"se_clear", -3.0},
    {"se_fail", -3.0},          {"se_click", -8.0},         {"se_clank", -3.0},
};

// Each writes one sound into `folder` (which must exist) and returns its path.
std::filesystem::path WriteKick(const std::filesystem::path& folder);
std::filesystem::path WriteLevelMusic(const std::filesystem::path& folder);
// One of kEffects by name.
std::filesystem::path WriteEffect(const std::filesystem::path& folder, const EffectFile& effect);

// Writes every sound of the game into `folder` (created if missing) and returns the files written.
std::vector<std::filesystem::path> GenerateSounds(const std::filesystem::path& folder);

}  // namespace soundgen
