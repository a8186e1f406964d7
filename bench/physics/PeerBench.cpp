// physics_peer_bench: our ragdoll landing against the same scene in plain Bullet, per ragdoll
// count: the cost of a 20 ms step in the landing window and how well the joints held, for us, for
// Bullet stepped at 60 Hz, and for Bullet stepped at the lowest rate that holds the joints at
// least as well as we do. One CSV line per count after a header.
//
//   physics_peer_bench [--counts 1,4,16] [--repeats 5] [--ours-only]
//
// --ours-only leaves the peer out (its columns empty), for a quick look at our own figures.
//
// Times are the stepping thread's CPU time, each the fastest of the repeats (the machine is shared;
// the fastest is the most repeatable); the joint figures do not change from run to run.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountArguments.h"
#include "LandingScenes.h"

namespace {

// The rates tried for the peer, lowest first.
constexpr int kPeerRates[] = {60, 120, 180, 240, 300, 360, 480, 600, 720, 960, 1200, 1440, 1920, 2400};

struct Options {
    std::vector<int> counts{1, 4, 16};
    int repeats = 5;
    bool oursOnly = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--ours-only") {
            options.oursOnly = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::invalid_argument(arg + " needs a value");
        std::string value = argv[++i];
        if (arg == "--counts") {
            options.counts = ParsePositiveList(arg, value);
        } else if (arg == "--repeats") {
            options.repeats = ParsePositive(arg, value);
        } else {
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        }
    }
    return options;
}

// The joint figures of one run and the fastest landing window of all.
LandingFigures Measure(const std::function<std::unique_ptr<LandingScene>()>& make, int repeats) {
    LandingFigures best;
    for (int i = 0; i < repeats; ++i) {
        LandingFigures run = RunLanding(*make());
        if (i == 0)
            best = run;
        best.landMicros = std::min(best.landMicros, run.landMicros);
    }
    return best;
}

bool HoldsAsWell(const LandingFigures& peer, const LandingFigures& ours) {
    return peer.worstSwingDegrees <= ours.worstSwingDegrees && peer.worstGapCm <= ours.worstGapCm;
}

struct PeerMatch {
    int hz = 0;  // 0: no rate tried held as well
    LandingFigures figures;
};

// The lowest rate at which the peer holds its joints as well as ours held: judged on one run
// each, then that rate timed like the others.
PeerMatch MatchPeer(int ragdolls, const LandingFigures& ours, int repeats) {
    PeerMatch match;
    for (int hz : kPeerRates) {
        std::fprintf(stderr, "  %d ragdolls: the peer at %d Hz\n", ragdolls, hz);
        LandingFigures once = RunLanding(*MakeBulletLanding(ragdolls, hz));
        match.figures = once;
        if (HoldsAsWell(once, ours)) {
            match.hz = hz;
            match.figures = Measure([&] { return MakeBulletLanding(ragdolls, hz); }, repeats);
            break;
        }
    }
    return match;
}

void PrintLine(int ragdolls, const LandingFigures& ours, const LandingFigures& peer60,
               const PeerMatch& equal) {
    std::printf("%d,%.1f,%.1f,%.1f,%d,%.1f,%.1f,%.1f,%.2f,%.2f,%.2f\n", ragdolls, ours.landMicros,
                peer60.landMicros, equal.hz ? equal.figures.landMicros : 0.0, equal.hz,
                ours.worstSwingDegrees, peer60.worstSwingDegrees, equal.figures.worstSwingDegrees,
                ours.worstGapCm, peer60.worstGapCm, equal.figures.worstGapCm);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "physics_peer_bench: %s\n", e.what());
        return 2;
    }
    std::printf(
        "ragdolls,ours_land_us,peer60_land_us,peer_equal_land_us,peer_equal_hz,ours_swing_deg,peer60_swing_"
        "deg,"
        "peer_equal_swing_deg,ours_gap_cm,peer60_gap_cm,peer_equal_gap_cm\n");
    for (int ragdolls : options.counts) {
        std::fprintf(stderr, "  %d ragdolls: ours\n", ragdolls);
        LandingFigures ours = Measure([&] { return MakeOurLanding(ragdolls); }, options.repeats);
        if (options.oursOnly) {
            std::printf("%d,%.1f,,,,%.1f,,,%.2f,,\n", ragdolls, ours.landMicros, ours.worstSwingDegrees,
                        ours.worstGapCm);
            continue;
        }
        std::fprintf(stderr, "  %d ragdolls: the peer at 60 Hz\n", ragdolls);
        LandingFigures peer60 = Measure([&] { return MakeBulletLanding(ragdolls, 60); }, options.repeats);
        PeerMatch equal = MatchPeer(ragdolls, ours, options.repeats);
        if (equal.hz == 0)
            std::fprintf(stderr, "  %d ragdolls: no rate up to %d Hz holds the joints as well as ours\n",
                         ragdolls, kPeerRates[std::size(kPeerRates) - 1]);
        PrintLine(ragdolls, ours, peer60, equal);
    }
    return 0;
}
