#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Work handed to the main thread from anywhere (a worker finishing, an SDK callback). Posted work
// runs at the start of a later frame, in the order it was posted: the frame loop calls
// RunPosted() once per frame, and work posted while that runs waits for the next one.
class MainThread {
public:
    static void Post(std::function<void()> work);
    // Runs what was posted before this call. An exception thrown by one piece of work is logged
    // and the rest still runs.
    static void RunPosted();
    // Work posted and not yet run.
    static std::size_t postedCount();
};

}  // namespace engine
