#pragma once

#include "soundgen/StereoTrack.h"

namespace soundgen {

// The level's music: 12 bars in A minor at 120 beats a minute (24 s), bass, pads, an arpeggio, a lead
// and a drum kit, all synthesised. Loops seamlessly. Peak not normalised.
StereoTrack SynthesizeLevelMusic(int sampleRate);

}  // namespace soundgen
