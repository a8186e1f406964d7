#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameRun.h"

// Median, 99th percentile and mean of a list of durations, in microseconds.
struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double mean = 0.0;
};
Spread SpreadOf(std::vector<std::int64_t> nanos);

// The run's report: each phase's spread, the whole frame by three clocks, the level loads and what
// the profile itself reads. Phases are spread frame by frame, so their medians need not add up.
// clockReadNanos: what one read of the thread clock costs, to show the frame without the
// profile's own reads.
std::string FormatReport(const FrameRunOptions& options, const FrameRunResult& result, double clockReadNanos);

// Every level frame as a line of comma-separated microseconds: the phases, then the frame by the
// three clocks.
std::string FormatFramesCsv(const FrameRunResult& result);
