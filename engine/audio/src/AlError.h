#pragma once

#include <mutex>
#include <string_view>

namespace engine {

// A run of OpenAL calls whose errors are checked. OpenAL Soft keeps one error flag per context, and
// the process has one context, current on every thread: a clip made on the resource loader thread and
// a voice made on the main thread would read each other's errors. So a checked run holds one
// process-wide lock from clearing the flag to reading it.
class AlCheckedCalls {
public:
    // Takes the lock and clears the flag, so the checks see only errors of this run.
    AlCheckedCalls();
    AlCheckedCalls(const AlCheckedCalls&) = delete;
    AlCheckedCalls& operator=(const AlCheckedCalls&) = delete;

    // Throws AudioError naming `operation` when OpenAL reported an error since the last check.
    void ThrowOnError(std::string_view operation);
    // True when OpenAL reported an error since the last check.
    bool Failed();

private:
    std::lock_guard<std::mutex> lock_;
};

}  // namespace engine
