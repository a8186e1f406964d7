#include "engine/runtime/ProcessClock.h"

#include <chrono>

namespace engine {
namespace {

// Taken while the program's statics are set up, before main runs.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

double ProcessClock::SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

}  // namespace engine
