#pragma once

#include <vector>

// The lookup that both recorders use to replay a recording: which recorded interval a replay
// clock falls into, and how far into it.
namespace SampleSearch {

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
