#include "random/GameRandom.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"

namespace {

constexpr const char* kInstallSeedKey = "Slowstrike.GameRandom.InstallSeed";
constexpr const char* kAttemptKey = "Slowstrike.GameRandom.Attempt";

struct State {
    std::optional<std::uint64_t> fixedSeed;
    std::uint64_t installSeed = 0;
    std::uint64_t attempt = 0;
    std::uint64_t bits = 0;
};

State& Current() {
    static State state;
    return state;
}

// SplitMix64: one 64-bit word of state, good statistics for a game, the same sequence everywhere.
std::uint64_t NextBits(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Neighbouring seeds and attempts give unrelated sequences.
void Restart(std::uint64_t installSeed, std::uint64_t attempt) {
    std::uint64_t mixed = installSeed;
    mixed = NextBits(mixed) ^ (attempt * 0xd1b54a32d192ed03ull);
    Current().bits = NextBits(mixed);
    // The engine's stand-ins draw from their own generators; each attempt hands them a fresh seed.
    engine::sdk::MaxSdk::Reseed(GameRandom::Bits());
    engine::ParticleSystem::SeedSequence(static_cast<std::uint32_t>(GameRandom::Bits() >> 32));
}

// The stored seed, or a new one from the device, kept for the next start.
std::uint64_t StoredInstallSeed() {
    std::string text = engine::PlayerPrefs::GetString(kInstallSeedKey, "");
    try {
        std::size_t end = 0;
        std::uint64_t seed = std::stoull(text, &end);
        if (end == text.size())
            return seed;
    } catch (const std::exception&) {
    }
    if (!text.empty())
        engine::Log::Error("[GameRandom] the stored install seed \"" + text +
                           "\" is not a number; a new one is drawn");
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    engine::PlayerPrefs::SetString(kInstallSeedKey, std::to_string(seed));
    engine::PlayerPrefs::Save();
    return seed;
}

}  // namespace

void GameRandom::FixInstallSeed(std::optional<std::uint64_t> seed) {
    Current().fixedSeed = seed;
}

void GameRandom::StartInstall() {
    State& state = Current();
    state.installSeed = state.fixedSeed ? *state.fixedSeed : StoredInstallSeed();
    state.attempt = static_cast<std::uint64_t>(std::max(0, engine::PlayerPrefs::GetInt(kAttemptKey, 0)));
    Restart(state.installSeed, 0);
}

std::uint64_t GameRandom::installSeed() {
    return Current().installSeed;
}

void GameRandom::StartAttempt() {
    State& state = Current();
    ++state.attempt;
    // Kept with the next save of the store; a count lost to a crash only repeats an attempt's draws.
    engine::PlayerPrefs::SetInt(kAttemptKey, static_cast<int>(state.attempt & 0x7fffffff));
    Restart(state.installSeed, state.attempt);
}

std::uint64_t GameRandom::attempt() {
    return Current().attempt;
}

void GameRandom::Seed(std::uint64_t seed) {
    Current().bits = seed;
}

std::uint64_t GameRandom::Bits() {
    return NextBits(Current().bits);
}

float GameRandom::Value() {
    // The top 24 bits: every float of [0, 1) that a 24-bit mantissa spaces evenly.
    return static_cast<float>(Bits() >> 40) * 0x1.0p-24f;
}

float GameRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

int GameRandom::Range(int min, int max) {
    if (max <= min)
        return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Bits() % span));
}

float GameRandom::Normal(float mean, float deviation) {
    // Box-Muller; 1 - Value() lies in (0, 1], so the logarithm is finite.
    float radius = std::sqrt(-2.0f * std::log(1.0f - Value()));
    float angle = 2.0f * 3.14159265358979f * Value();
    return mean + deviation * radius * std::cos(angle);
}
