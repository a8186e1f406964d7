/*
 * Makes a group of OpenAL calls and the reading of their error one unit across threads. The
 * constructor locks and discards old errors, the checks read the flag, and destruction unlocks.
 */
#include "AlError.h"

#include <AL/al.h>
#include <fmt/format.h>

#include "engine/audio/AudioError.h"

namespace engine {

namespace {

const char* AlErrorName(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "AL_INVALID_NAME";
        case AL_INVALID_ENUM:
            return "AL_INVALID_ENUM";
        case AL_INVALID_VALUE:
            return "AL_INVALID_VALUE";
        case AL_INVALID_OPERATION:
            return "AL_INVALID_OPERATION";
        case AL_OUT_OF_MEMORY:
            return "AL_OUT_OF_MEMORY";
        default:
            return "unknown OpenAL error";
    }
}

// Not recursive: a thread that starts a second checked run while its first is alive blocks itself.
std::mutex& CheckedCallsMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

AlCheckedCalls::AlCheckedCalls() : lock_(CheckedCallsMutex()) {
    alGetError();
}

void AlCheckedCalls::ThrowOnError(std::string_view operation) {
    // Reading the flag also clears it, so each check covers just the calls since the previous one.
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        throw AudioError(fmt::format("OpenAL failed to {}: {}", operation, AlErrorName(error)));
    }
}

bool AlCheckedCalls::Failed() {
    return alGetError() != AL_NO_ERROR;
}

}  // namespace engine
