#pragma once

#include <vector>

// The lookup that both recorders use to replay a recording: which recorded interval a replay
// clock falls into, and how far into it.
namespace SampleSearch {

// The closest two samples of a recording may lie, in game time. The slowest replay (a quarter of
// normal speed, Level start's floor) passes 1/240 s of game time a frame, so closer samples are
// never all shown; a frame of normal play (1/60 s) is always a sample of its own. In slow motion
// the recorders replace their last sample until this much game time has passed: a posing phase
// held for half an hour at 1/1200 (1.5 s of game time) then costs some 700 samples per recorder
// instead of 108,000.
constexpr float kMinInterval = 1.0f / 480.0f;

// The index i, searching forward from minIndex, with times[i] <= value < times[i + 1]. A value
// before times[minIndex], or one that no interval holds (at or past the last sample), gives
// minIndex, so the index never moves backwards within one replay. A clock that lands exactly on
// a sample time (fixed frame times make it land on every one) selects the interval beginning
// there. The cost is the number of samples passed since minIndex.
int TimeIndex(const std::vector<float>& times, float value, int minIndex);

// How far value lies between two sample times: (value - t0) / (t1 - t0), unclamped. Samples of a
// frame with no elapsed time (t1 == t0) give 1, the later sample.
float Factor(float t0, float t1, float value);

}  // namespace SampleSearch
