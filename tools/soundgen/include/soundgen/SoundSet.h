#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

inline constexpr const char* kKickFileName = "se_kick.wav";
inline constexpr const char* kLevelMusicFileName = "bgm_level.ogg";
inline constexpr int kSampleRate = 44100;
// Peak level of every generated sound, dBFS.
inline constexpr double kPeakDecibels = -1.0;

// Each writes one sound into `folder` (which must exist) and returns its path.
std::filesystem::path WriteKick(const std::filesystem::path& folder);
std::filesystem::path WriteLevelMusic(const std::filesystem::path& folder);

// Writes every sound of the game into `folder` (created if missing) and returns the files written.
std::vector<std::filesystem::path> GenerateSounds(const std::filesystem::path& folder);

}  // namespace soundgen
