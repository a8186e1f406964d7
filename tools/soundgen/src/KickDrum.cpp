#include "soundgen/KickDrum.h"

#include <cmath>
#include <numbers>

#include "soundgen/NoiseSource.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAttack = 0.0008;  // seconds; just enough to avoid a step at the start
constexpr double kFadeOut = 0.008;  // seconds of fade at the very end
constexpr double kClickDecay = 0.0025;
constexpr double kBlipHz = 1800.0;
constexpr double kBlipDecay = 0.004;

// The phase of a sine whose frequency falls exponentially from start to end: the integral in closed form,
// so the sweep carries no accumulated rounding.
double SweptPhase(double t, const KickShape& shape) {
    return kTwoPi * (shape.endHz * t + (shape.startHz - shape.endHz) * shape.sweepTime *
                                           (1.0 - std::exp(-t / shape.sweepTime)));
}

double EdgeEnvelope(double t, double length) {
    const double rise = 1.0 - std::exp(-t / kAttack);
    const double untilEnd = length - t;
    const double fall =
        untilEnd >= kFadeOut ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * untilEnd / kFadeOut);
    return rise * fall;
}

}  // namespace

std::vector<double> SynthesizeKick(int sampleRate, const KickShape& shape, NoiseSource& noise) {
    const auto frames = static_cast<size_t>(std::lround(shape.length * sampleRate));
    std::vector<double> samples(frames);
    const double saturationNorm = std::tanh(shape.drive);
    double previousNoise = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double body = std::sin(SweptPhase(t, shape)) * std::exp(-t / shape.decay);
        // A first difference of white noise: the click's energy sits high, where the body has none.
        const double white = noise.Next();
        const double clickNoise = 0.5 * (white - previousNoise) * std::exp(-t / kClickDecay);
        previousNoise = white;
        const double blip = 0.6 * std::sin(kTwoPi * kBlipHz * t) * std::exp(-t / kBlipDecay);
        const double dry = std::tanh(shape.drive * body) / saturationNorm + shape.click * (clickNoise + blip);
        samples[i] = dry * EdgeEnvelope(t, shape.length);
    }
    return samples;
}

}  // namespace soundgen
