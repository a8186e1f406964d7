#pragma once

#include <vector>

namespace soundgen {

class NoiseSource;

// The game's short effects besides the kick, as mono samples, not normalised; each fades to zero
// at its end.

// A blow landing: a thump whose pitch drops, a slap of filtered noise and a crack on top.
// `variant` 0, 1, 2 make three different blows (heavier, sharper, duller).
std::vector<double> SynthesizeHit(int sampleRate, int variant, NoiseSource& noise);
// Air rushing past: noise through a band that sweeps down (time slowing) or up (time returning).
std::vector<double> SynthesizeWhoosh(int sampleRate, bool rising, double length, NoiseSource& noise);
// A short rising major chime for a cleared level, or a falling minor one for a failed level.
std::vector<double> SynthesizeStinger(int sampleRate, bool cleared);
// A button's soft tick.
std::vector<double> SynthesizeClick(int sampleRate, NoiseSource& noise);
// A blow glancing off a metal shield: ringing inharmonic partials over a noisy strike.
std::vector<double> SynthesizeClank(int sampleRate, NoiseSource& noise);

}  // namespace soundgen
