/*
 * Synthesises each sound, scales it to its peak level and writes it to the folder; the scaling has
 * to come before the writing because the synthesis leaves levels raw. The kick and the effects
 * each draw on a generator created for that sound alone. GenerateSounds makes the folder, then
 * runs the kick, the music and the table of effects in that order; an exception on the way ends
 * the run and leaves earlier files in place.
 */
#include "soundgen/SoundSet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "soundgen/GameEffects.h"
#include "soundgen/KickDrum.h"
#include "soundgen/LevelMusic.h"
#include "soundgen/NoiseSource.h"
#include "soundgen/SoundWriter.h"

namespace soundgen {

namespace {

constexpr std::uint32_t kKickSeed = 0x5EC1C4u;
// libsndfile's Vorbis quality 0..1; 0.3 keeps the music small while the pads stay clean.
constexpr double kMusicQuality = 0.3;

// Decibels to a linear factor: 0 gives 1 and -6 gives about 0.501.
double Gain(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

// Scales up as well as down, so the loudest sample lands on the target whatever the raw level.
// Needs at least one non-zero sample, since the gain divides by the peak.
void Normalize(std::vector<double>& samples, double peakDecibels = kPeakDecibels) {
    double peak = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    const double gain = Gain(peakDecibels) / peak;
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
    music.Scale(Gain(kMusicPeakDecibels) / music.Peak());
    const auto path = folder / kLevelMusicFileName;
    WriteOggVorbis(path, music, kMusicQuality);
    return path;
}

// FNV-1a, written out: the standard library's hash may differ between versions.
std::uint32_t SeedOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    // Setting the low bit keeps the seed from being zero, a state xorshift cannot leave.
    return hash | 1u;
}

std::vector<double> SynthesizeEffect(const std::string& name) {
    // Each effect has its own noise, so adding one changes no other.
    NoiseSource noise(SeedOf(name));
    // The last digit picks the variant: se_hit1 gives 0. A se_hit4 would give 3, which wraps to
    // the shape of se_hit1 with noise of its own.
    if (name.starts_with("se_hit"))
        return SynthesizeHit(kSampleRate, name.back() - '1', noise);
    if (name == "se_slow_in")
        return SynthesizeWhoosh(kSampleRate, false, 0.55, noise);
    if (name == "se_slow_out")
        return SynthesizeWhoosh(kSampleRate, true, 0.4, noise);
    if (name == "se_clear" || name == "se_fail")
        return SynthesizeStinger(kSampleRate, name == "se_clear");
    if (name == "se_click")
        return SynthesizeClick(kSampleRate, noise);
    if (name == "se_clank")
        return SynthesizeClank(kSampleRate, noise);
    // Reached when the table gains a name that has no branch above.
    throw std::invalid_argument("no synthesis for the effect " + name);
}

std::filesystem::path WriteEffect(const std::filesystem::path& folder, const EffectFile& effect) {
    std::vector<double> samples = SynthesizeEffect(effect.name);
    Normalize(samples, effect.peakDecibels);
    const auto path = folder / (std::string(effect.name) + ".wav");
    WriteMonoWav16(path, samples, kSampleRate);
    return path;
}

std::vector<std::filesystem::path> GenerateSounds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written{WriteKick(folder), WriteLevelMusic(folder)};
    for (const EffectFile& effect : kEffects)
        written.push_back(WriteEffect(folder, effect));
    return written;
}

}  // namespace soundgen
