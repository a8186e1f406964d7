#pragma once

#include <filesystem>
#include <span>

#include "soundgen/StereoTrack.h"

namespace soundgen {

// 16-bit PCM WAV. Samples in -1..1 are rounded here, not by libsndfile, so the bytes never depend on
// its conversion options.
void WriteMonoWav16(const std::filesystem::path& path, std::span<const double> samples, int sampleRate);
// Ogg Vorbis at `quality` 0..1 (libsndfile's scale).
void WriteOggVorbis(const std::filesystem::path& path, const StereoTrack& track, double quality);

}  // namespace soundgen
