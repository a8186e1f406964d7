#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "LoadJob.h"

namespace engine {

// The resource loader thread: runs queued jobs one after another, oldest first. It starts with the
// first job and is joined when the loader goes (at exit); jobs it never started are left queued.
// The browser build has no threads: there the queued jobs run on the main thread, in the same
// order, when the frame's resource pump calls RunQueuedHere (or when someone waits for them).
class BackgroundLoader {
public:
    BackgroundLoader() = default;
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    void Enqueue(std::shared_ptr<LoadJob> job);
    // Takes a job that has not started yet away from the loader thread, for the caller to load:
    // true when it was still queued (it is Running from then on).
    bool TakeOver(LoadJob& job);
    // Blocks until the job is Finished or NeedsMainThread.
    void WaitFor(const LoadJob& job);
    // Blocks until the loader thread has nothing queued or running.
    void WaitUntilIdle();

    LoadJob::Stage StageOf(const LoadJob& job);
    // Records the outcome of a job loaded by a thread other than the loader thread.
    void Finish(LoadJob& job, LoadOutcome outcome);
    // The job's outcome; call once it is Finished.
    LoadOutcome OutcomeOf(const LoadJob& job);

    bool OnLoaderThread() const;
    // Without a loader thread (the browser build): runs every queued job here, oldest first.
    // Does nothing where the loader thread does that work.
    void RunQueuedHere();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;      // the loader thread: a job was queued, or it is to stop
    std::condition_variable finished_;  // waiters: a job left the loader thread
    std::deque<std::shared_ptr<LoadJob>> queue_;
    bool running_ = false;  // the loader thread is inside a job
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;  // written once, before any job can reach the thread
};

}  // namespace engine
