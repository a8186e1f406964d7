#include "engine/platform/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Written by the handler, read by the main loop: the only thing a handler may safely do.
volatile std::sig_atomic_t stopSignal = 0;

void NoteStop(int signal) {
    stopSignal = signal;
}

void InstallFor(int signal) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    // Once noted, the signal falls back to its default: a second one ends a stuck run.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    if (::sigaction(signal, &action, nullptr) != 0)
        throw std::runtime_error("cannot handle signal " + std::to_string(signal) + ": " +
                                 std::strerror(errno));
}

}  // namespace

void StopSignals::Install() {
    InstallFor(SIGTERM);
    InstallFor(SIGINT);
}

int StopSignals::received() {
    return stopSignal;
}

void StopSignals::Reset() {
    stopSignal = 0;
}

}  // namespace engine
