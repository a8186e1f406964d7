/*
 * Builds sounds sample by sample from decaying sines and band-passed noise, with the kick
 * synthesis as the base layer of the hit. Each builder fills a buffer whose length fixes the
 * duration, then runs FadeEdges last, since a layer added after it could start or stop on a step.
 * The noise source belongs to the caller and moves on with every draw, so identical samples need
 * the same seed and order of draws. Sums can exceed 1, so levels have to be scaled before 16-bit
 * output.
 */
#include "soundgen/GameEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "soundgen/KickDrum.h"
#include "soundgen/NoiseSource.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A two-pole band-pass (constant peak gain) whose centre may change every sample.
class BandPass {
public:
    // Works out the coefficients afresh for each sample while the input and output history carries
    // over, which lets the centre glide without a break. Call it exactly once per sample and give
    // each band its own object. The centre has to stay below half the sample rate, and a higher
    // `q` narrows the band.
    double Step(double input, double centreHz, double q, int sampleRate) {
        const double w = kTwoPi * centreHz / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = alpha / a0, b2 = -alpha / a0;
        const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
        const double out = b0 * input + b2 * _x2 - a1 * _y1 - a2 * _y2;
        _x2 = _x1, _x1 = input, _y2 = _y1, _y1 = out;
        return out;
    }

private:
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

std::vector<double> Silence(int sampleRate, double seconds) {
    return std::vector<double>(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0);
}

// Short fades at both ends, so no sound starts or stops on a step.
void FadeEdges(std::vector<double>& samples, int sampleRate, double in = 0.001, double out = 0.01) {
    // Truncation can make either count zero; the comparisons below then fail and the divisions are
    // never reached. At 44100 Hz a 0.001 s fade-in covers 44 samples.
    const size_t rise = static_cast<size_t>(in * sampleRate), fall = static_cast<size_t>(out * sampleRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        double gain = 1.0;
        if (i < rise)
            gain = static_cast<double>(i) / static_cast<double>(rise);
        size_t left = samples.size() - 1 - i;
        if (left < fall)
            gain *= 0.5 -
                    0.5 * std::cos(std::numbers::pi * static_cast<double>(left) / static_cast<double>(fall));
        samples[i] *= gain;
    }
}

struct HitShape {
    KickShape thump;
    double slapHz;     // centre of the slap's noise band
    double slapDecay;  // seconds
    double slap;       // level against the thump
    double crackHz;
    double crack;
};

// The brace values fill `thump` in KickShape's field order, so reordering that struct changes the
// blows. The remainder wraps larger variants: 3 gives the heavy blow again.
HitShape HitShapeOf(int variant) {
    switch (variant % 3) {
        case 0:  // heavy: a deep thump, a broad slap
            return {{0.32, 150.0, 42.0, 0.04, 0.11, 0.3, 2.2}, 1400.0, 0.018, 0.55, 3200.0, 0.15};
        case 1:  // sharp: higher, shorter, a bright crack
            return {{0.26, 210.0, 60.0, 0.025, 0.075, 0.35, 2.6}, 2600.0, 0.010, 0.7, 5200.0, 0.3};
        default:  // dull: a body blow
            return {{0.30, 120.0, 50.0, 0.05, 0.095, 0.2, 1.9}, 900.0, 0.025, 0.6, 2400.0, 0.1};
    }
}

}  // namespace

std::vector<double> SynthesizeHit(int sampleRate, int variant, NoiseSource& noise) {
    const HitShape shape = HitShapeOf(variant);
    // The kick takes its noise first and sets the length; the slap continues from where the
    // generator then stands, so swapping the two changes the samples.
    std::vector<double> samples = SynthesizeKick(sampleRate, shape.thump, noise);
    BandPass band;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double slap =
            band.Step(noise.Next(), shape.slapHz, 1.2, sampleRate) * std::exp(-t / shape.slapDecay);
        const double crack = std::sin(kTwoPi * shape.crackHz * t) * std::exp(-t / 0.003);
        samples[i] += shape.slap * 2.5 * slap + shape.crack * crack;
    }
    // The kick arrives already faded, but the slap and crack were added on top of it, so the edges
    // need fading again.
    FadeEdges(samples, sampleRate, 0.0005, 0.01);
    return samples;
}

std::vector<double> SynthesizeWhoosh(int sampleRate, bool rising, double length, NoiseSource& noise) {
    std::vector<double> samples = Silence(sampleRate, length);
    BandPass low, high;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double r = static_cast<double>(i) / static_cast<double>(samples.size());
        const double sweep = rising ? r : 1.0 - r;
        // The band glides exponentially between 250 Hz and 2.4 kHz.
        const double centre = 250.0 * std::pow(2400.0 / 250.0, sweep);
        // Swells in, then dies away; a rising whoosh peaks late, a falling one early.
        const double peakAt = rising ? 0.7 : 0.3;
        // Both halves reach 1 at `peakAt`, so the swell turns over without a jump. The sweep
        // stands at 0.7 at that moment in either direction, which puts the loudest point near 1218
        // Hz.
        const double envelope = r < peakAt ? std::sin(0.5 * std::numbers::pi * r / peakAt)
                                           : std::cos(0.5 * std::numbers::pi * (r - peakAt) / (1.0 - peakAt));
        const double n = noise.Next();
        samples[i] =
            envelope * envelope *
            (low.Step(n, centre, 2.0, sampleRate) + 0.5 * high.Step(n, centre * 2.1, 3.0, sampleRate));
    }
    FadeEdges(samples, sampleRate, 0.005, 0.02);
    return samples;
}

std::vector<double> SynthesizeStinger(int sampleRate, bool cleared) {
    // A major arpeggio up to the octave (C5 E5 G5 C6), or a minor fall (A4 F4 D4 A3).
    const double clearNotes[] = {523.25, 659.25, 783.99, 1046.5};
    const double failNotes[] = {440.0, 349.23, 293.66, 220.0};
    const double* notes = cleared ? clearNotes : failNotes;
    const double step = cleared ? 0.09 : 0.16;
    const double ring = cleared ? 0.5 : 0.6;
    // Leaves 4 * ring after the last note starts, two of its time constants: 0.27 + 2.0 = 2.27 s
    // for the clear. That note is then still at about 14 per cent, which the closing fade takes to
    // zero.
    std::vector<double> samples = Silence(sampleRate, 3 * step + 4.0 * ring);
    for (int n = 0; n < 4; ++n) {
        const size_t start = static_cast<size_t>(n * step * sampleRate);
        // The last note holds longest.
        const double decay = n == 3 ? ring * 2.0 : ring;
        // Notes ring on to the end of the buffer and overlap, hence the adding. Time restarts at
        // zero for each, so attack and decay run from the note's own start.
        for (size_t i = start; i < samples.size(); ++i) {
            const double t = static_cast<double>(i - start) / sampleRate;
            const double f = notes[n];
            // A bell for the clear, a hollow reed (odd partials) for the fail.
            const double tone = cleared ? std::sin(kTwoPi * f * t) +
                                              0.4 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t / 0.15) +
                                              0.25 * std::sin(kTwoPi * 3.01 * f * t) * std::exp(-t / 0.08)
                                        : std::sin(kTwoPi * f * t) + 0.33 * std::sin(kTwoPi * 3.0 * f * t) +
                                              0.2 * std::sin(kTwoPi * 5.0 * f * t) * std::exp(-t / 0.2);
            const double attack = 1.0 - std::exp(-t / 0.004);
            samples[i] += tone * attack * std::exp(-t / decay);
        }
    }
    FadeEdges(samples, sampleRate, 0.001, 0.05);
    return samples;
}

std::vector<double> SynthesizeClick(int sampleRate, NoiseSource& noise) {
    std::vector<double> samples = Silence(sampleRate, 0.045);
    BandPass band;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        samples[i] = std::sin(kTwoPi * 1900.0 * t) * std::exp(-t / 0.006) +
                     0.6 * band.Step(noise.Next(), 4200.0, 2.0, sampleRate) * std::exp(-t / 0.002);
    }
    FadeEdges(samples, sampleRate, 0.0003, 0.005);
    return samples;
}

std::vector<double> SynthesizeClank(int sampleRate, NoiseSource& noise) {
    // Partials of a struck plate: inharmonic, the higher ones dying first.
    const double partials[][3] = {{523.0, 1.0, 0.35},
                                  {1187.0, 0.7, 0.22},
                                  {1931.0, 0.5, 0.15},
                                  {2874.0, 0.35, 0.1},
                                  {4011.0, 0.25, 0.06}};
    std::vector<double> samples = Silence(sampleRate, 0.6);
    BandPass band;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double ring = 0.0;
        for (const auto& [hz, level, decay] : partials)
            ring += level * std::sin(kTwoPi * hz * t) * std::exp(-t / decay);
        const double strike = band.Step(noise.Next(), 3000.0, 0.8, sampleRate) * std::exp(-t / 0.006);
        samples[i] = ring + 3.0 * strike;
    }
    // At 0.6 s the lowest partial is still at about 18 per cent, e^(-0.6 / 0.35), so the sound
    // relies on this fade to end at zero.
    FadeEdges(samples, sampleRate, 0.0005, 0.03);
    return samples;
}

}  // namespace soundgen
