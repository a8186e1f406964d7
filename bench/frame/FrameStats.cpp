/*
 * Turns the samples of a finished run into a text report and a CSV table. The report pulls one
 * figure at a time out of the frames into a column, reduces that column to median, 99th percentile
 * and mean, and prints it as a row whose share is measured against the mean main-thread frame.
 * Samples come in as integer nanoseconds and a Spread holds microseconds, so the milliseconds in
 * the text need one more division by 1000.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "fmt/format.h"

namespace {

double Micros(std::int64_t nanos) {
    return static_cast<double>(nanos) / 1000.0;
}

// The nearest-rank percentile of sorted values.
std::int64_t Percentile(const std::vector<std::int64_t>& sorted, double fraction) {
    // Ranks count from 1, hence the final minus one: of 10 values, 0.5 gives rank 5 (index 4, the
    // lower middle one) and 0.99 gives ceil(9.9) = 10, the largest. The clamp needs at least one
    // value, so callers must rule out an empty vector.
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

template <typename Read>
std::vector<std::int64_t> Column(const FrameRunResult& result, Read read) {
    std::vector<std::int64_t> values;
    values.reserve(result.frames.size());
    for (const FrameSample& frame : result.frames)
        values.push_back(read(frame));
    return values;
}

std::string Row(const std::string& name, const Spread& spread, double meanFrame) {
    // The share can pass 100%: a row averaging 150 us against a main-thread mean of 100 us prints
    // 150.0%.
    double share = meanFrame > 0.0 ? 100.0 * spread.mean / meanFrame : 0.0;
    return fmt::format("  {:<26}{:>10.1f}{:>10.1f}{:>10.1f}{:>9.1f}%\n", name, spread.median, spread.p99,
                       spread.mean, share);
}

std::string FormatLoads(const std::vector<std::int64_t>& loads) {
    if (loads.empty())
        return "  level load: none seen\n";
    std::string text =
        fmt::format("  level load (main-thread CPU, ask to end of its first frame): first {:.2f} ms",
                    Micros(loads.front()) / 1000.0);
    if (loads.size() > 1) {
        // The first load is kept out of this spread, since a cold start would distort the figures
        // of the later ones.
        Spread later = SpreadOf({loads.begin() + 1, loads.end()});
        auto slowest = *std::max_element(loads.begin() + 1, loads.end());
        // The median is already in microseconds while the slowest is still raw nanoseconds, so
        // only the latter goes through Micros: 2,500,000 ns becomes 2500 us, then 2.50 ms.
        text += fmt::format(", later ones median {:.2f} ms, max {:.2f} ms ({} loads)", later.median / 1000.0,
                            Micros(slowest) / 1000.0, loads.size() - 1);
    }
    return text + "\n";
}

// How even the frames are: a frame much longer than the usual one is a visible stutter, which a
// mean hides.
std::string FormatEvenness(std::vector<std::int64_t> walls) {
    // Needs at least one frame, for the percentiles and for back(). The ratios compare with the
    // median: a longest frame of 40 ms over a median of 16 ms prints 2.50x.
    std::sort(walls.begin(), walls.end());
    double median = Micros(Percentile(walls, 0.5)), p95 = Micros(Percentile(walls, 0.95));
    double longest = Micros(walls.back());
    return fmt::format(
        "  wall clock evenness: median {:.2f} ms, p95 {:.2f} ms ({:.2f}x the median), longest "
        "{:.2f} ms ({:.2f}x)\n",
        median / 1000.0, p95 / 1000.0, p95 / median, longest / 1000.0, longest / median);
}

}  // namespace

// Takes its vector by value because it sorts it; the caller's order stays as it was.
Spread SpreadOf(std::vector<std::int64_t> nanos) {
    if (nanos.empty())
        return {};
    std::sort(nanos.begin(), nanos.end());
    // The 0.0 start value makes the sum run in double rather than in integers.
    double sum = std::accumulate(nanos.begin(), nanos.end(), 0.0);
    return {Micros(Percentile(nanos, 0.5)), Micros(Percentile(nanos, 0.99)),
            sum / 1000.0 / static_cast<double>(nanos.size())};
}

std::string FormatReport(const FrameRunOptions& options, const FrameRunResult& result,
                         double clockReadNanos) {
    std::string text =
        fmt::format("{}, {}, {} attempts ({} cleared), {} level frames at {:.4f} s, {:.2f} s wall\n",
                    options.level, options.render ? "rendered (headless EGL)" : "logic only", result.attempts,
                    result.cleared, result.frames.size(), options.dt, result.wallSeconds);
    // This early return also protects the code below, where the evenness line and the average of
    // clock reads both need a frame.
    if (result.frames.empty())
        return text + "  no level frames\n" + FormatLoads(result.levelLoads);
    // The mean of this spread is the 100% that the shares of all rows refer to.
    Spread frame = SpreadOf(Column(result, [](const FrameSample& f) { return f.mainThread.total; }));
    text += fmt::format("  {:<26}{:>10}{:>10}{:>10}{:>10}\n", "phase (main-thread CPU)", "median us",
                        "p99 us", "mean us", "share");
    for (int i = 0; i < engine::kFramePhaseCount; ++i) {
        auto phase = static_cast<engine::FramePhase>(i);
        text += Row(engine::FramePhaseName(phase),
                    SpreadOf(Column(result, [phase](const FrameSample& f) { return f.mainThread[phase]; })),
                    frame.mean);
    }
    text += Row("frame, main-thread CPU", frame, frame.mean);
    // Where reading the thread clock is a system call (a virtual machine), the profile's own reads
    // are a noticeable part of a frame that a player's game, with the profile off, does not spend.
    text += Row("  less the profile's reads",
                SpreadOf(Column(result,
                                [clockReadNanos](const FrameSample& f) {
                                    // The correction is made frame by frame, before the
                                    // percentiles are taken: 40 reads at 50 ns each take 2000 ns,
                                    // or 2 us, off that frame.
                                    return f.mainThread.total -
                                           static_cast<std::int64_t>(
                                               static_cast<double>(f.mainThread.clockReads) * clockReadNanos);
                                })),
                frame.mean);
    text += Row("frame, all threads' CPU",
                SpreadOf(Column(result, [](const FrameSample& f) { return f.allThreads; })), frame.mean);
    std::vector<std::int64_t> walls = Column(result, [](const FrameSample& f) { return f.wall; });
    text += Row("frame, wall clock", SpreadOf(walls), frame.mean);
    text += FormatEvenness(walls);
    text += FormatLoads(result.levelLoads);
    double reads =
        static_cast<double>(std::accumulate(
            result.frames.begin(), result.frames.end(), std::int64_t{0},
            [](std::int64_t sum, const FrameSample& f) { return sum + f.mainThread.clockReads; })) /
        static_cast<double>(result.frames.size());
    text +=
        fmt::format("  the profile reads the thread clock {:.1f} times a frame (included above)\n", reads);
    return text;
}

// Figures are in microseconds, one line per frame in the order played; without frames only the
// header line remains.
std::string FormatFramesCsv(const FrameRunResult& result) {
    std::string text;
    for (int i = 0; i < engine::kFramePhaseCount; ++i)
        text += fmt::format("{},", engine::FramePhaseName(static_cast<engine::FramePhase>(i)));
    text += "frame,all_threads,wall\n";
    for (const FrameSample& frame : result.frames) {
        // The values follow the order of the phases array, which has to match the index order of
        // the header's names for the columns to line up.
        for (std::int64_t nanos : frame.mainThread.phases)
            text += fmt::format("{:.1f},", Micros(nanos));
        text += fmt::format("{:.1f},{:.1f},{:.1f}\n", Micros(frame.mainThread.total),
                            Micros(frame.allThreads), Micros(frame.wall));
    }
    return text;
}
