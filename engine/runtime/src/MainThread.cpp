/*
 * Lets threads post work, which RunPosted then runs in posting order on the thread that calls it.
 */
#include "engine/runtime/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

struct Posted {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
};

Posted& State() {
    static Posted state;
    return state;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(State().mutex);
    State().work.push_back(std::move(work));
}

void MainThread::RunPosted() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(State().mutex);
        // After the swap the lock is released, so running work may call Post; what it posts waits
        // for the next RunPosted.
        ready.swap(State().work);
    }
    for (auto& work : ready) {
        try {
            // A std::exception ends only its own item; the loop goes on.
            work();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

std::size_t MainThread::postedCount() {
    std::lock_guard lock(State().mutex);
    return State().work.size();
}

}  // namespace engine
