#pragma once

#include <vector>

namespace soundgen {

class NoiseSource;

// A kick: a sine whose pitch drops quickly from `startHz` to `endHz`, with a noisy click on top.
struct KickShape {
    double length = 0.25;  // seconds
    double startHz = 165.0;
    double endHz = 48.0;
    double sweepTime = 0.035;  // time constant of the pitch drop, seconds
    double decay = 0.09;       // time constant of the body's fade, seconds
    double click = 0.35;       // level of the click against the body
    double drive = 1.6;        // soft saturation: more is punchier
};

// Mono samples, not normalised; the tail fades to zero within the last few milliseconds.
std::vector<double> SynthesizeKick(int sampleRate, const KickShape& shape, NoiseSource& noise);

}  // namespace soundgen
