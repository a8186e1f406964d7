#pragma once

#include <cstdint>
#include <optional>

// The game's one source of random draws: the fling's spin, the broken mesh's planes, the A/B and
// player-group draws, the ad stand-ins' chances and the particles' sprays all come from here. The
// draws start over at each level attempt from the install's seed and the attempt's number, so an
// attempt played the same way plays out the same, in any process and on any machine (the
// generator and its arithmetic are our own, not the standard library's unspecified ones).
// Main thread only.
class GameRandom {
public:
    // The install's seed: drawn from the device at the first start and kept in the preferences
    // store; a fixed one (the command line's --seed) stands in for it, unstored. Then the start-up
    // draws (the groups) begin, as attempt 0.
    static void FixInstallSeed(std::optional<std::uint64_t> seed);
    static void StartInstall();
    static std::uint64_t installSeed();

    // The next attempt: its number is counted per install (kept in the preferences store), and its
    // draws, and the engine stand-ins' (ads, particles), start over from the seed and the number.
    static void StartAttempt();
    static std::uint64_t attempt();

    // The draws start over from a seed of their own: for tests.
    static void Seed(std::uint64_t seed);

    // Uniform in [min, max).
    static float Range(float min, float max);
    // A whole number uniform in [min, max), max excluded; min when the range is empty.
    static int Range(int min, int max);
    // Uniform in [0, 1).
    static float Value();
    // Normally distributed around `mean` with the standard deviation `deviation`.
    static float Normal(float mean, float deviation);
    // 64 random bits, e.g. a seed for a generator of someone else's.
    static std::uint64_t Bits();
};
