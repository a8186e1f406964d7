#include "soundgen/SoundSet.h"

#include <algorithm>
#include <cmath>

#include "soundgen/KickDrum.h"
#include "soundgen/LevelMusic.h"
#include "soundgen/NoiseSource.h"
#include "soundgen/SoundWriter.h"

namespace soundgen {

namespace {

constexpr std::uint32_t kKickSeed = 0x5EC1C4u;
// libsndfile's Vorbis quality 0..1; 0.3 keeps the music small while the pads stay clean.
constexpr double kMusicQuality = 0.3;

double PeakGain() {
    return std::pow(10.0, kPeakDecibels / 20.0);
}

void Normalize(std::vector<double>& samples) {
    double peak = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    const double gain = PeakGain() / peak;
    for (double& s : samples) {
        s *= gain;
    }
}

}  // namespace

std::filesystem::path WriteKick(const std::filesystem::path& folder) {
    NoiseSource noise(kKickSeed);
    std::vector<double> kick = SynthesizeKick(kSampleRate, KickShape{}, noise);
    Normalize(kick);
    const auto path = folder / kKickFileName;
    WriteMonoWav16(path, kick, kSampleRate);
    return path;
}

std::filesystem::path WriteLevelMusic(const std::filesystem::path& folder) {
    StereoTrack music = SynthesizeLevelMusic(kSampleRate);
    // Vorbis rings a little above the input's peak; leave it half a decibel more room than the kick.
    music.Scale(PeakGain() * std::pow(10.0, -0.5 / 20.0) / music.Peak());
    const auto path = folder / kLevelMusicFileName;
    WriteOggVorbis(path, music, kMusicQuality);
    return path;
}

std::vector<std::filesystem::path> GenerateSounds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return {WriteKick(folder), WriteLevelMusic(folder)};
}

}  // namespace soundgen
