#include "BackgroundLoader.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace engine {
namespace {

// Below the frame's threads, which keep the default 0.
constexpr int kLoaderNice = 10;

}  // namespace

// A load in progress is finished before the join returns, but jobs still queued are dropped and
// never reach a final stage.
BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundLoader::Enqueue(std::shared_ptr<LoadJob> job) {
    {
        std::lock_guard lock(mutex_);
#ifndef __EMSCRIPTEN__
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
            threadId_ = thread_.get_id();
        }
#endif
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Succeeds only while the job is still queued. Removal and the stage change share one lock, so the
// job cannot be run twice.
bool BackgroundLoader::TakeOver(LoadJob& job) {
    std::lock_guard lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(),
                               [&](const std::shared_ptr<LoadJob>& entry) { return entry.get() == &job; });
    if (queued == queue_.end())
        return false;
    queue_.erase(queued);
    job.stage = LoadJob::Stage::Running;
    return true;
}

void BackgroundLoader::WaitFor(const LoadJob& job) {
    RunQueuedHere();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] {
        return job.stage == LoadJob::Stage::Finished || job.stage == LoadJob::Stage::NeedsMainThread;
    });
}

void BackgroundLoader::WaitUntilIdle() {
    RunQueuedHere();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return queue_.empty() && !running_; });
}

LoadJob::Stage BackgroundLoader::StageOf(const LoadJob& job) {
    std::lock_guard lock(mutex_);
    return job.stage;
}

void BackgroundLoader::Finish(LoadJob& job, LoadOutcome outcome) {
    {
        std::lock_guard lock(mutex_);
        job.stage = outcome.stage;
        job.asset = std::move(outcome.asset);
        job.error = std::move(outcome.error);
    }
    finished_.notify_all();
}

LoadOutcome BackgroundLoader::OutcomeOf(const LoadJob& job) {
    std::lock_guard lock(mutex_);
    return {job.stage, job.asset, job.error};
}

bool BackgroundLoader::OnLoaderThread() const {
    // Loads that could ask come only after Enqueue has set the id, on threads that Enqueue's lock
    // ordered after it (the main thread) or on the loader thread itself.
    return std::this_thread::get_id() == threadId_;
}

void BackgroundLoader::RunQueuedHere() {
#ifdef __EMSCRIPTEN__
    for (;;) {
        std::shared_ptr<LoadJob> job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            job->stage = LoadJob::Stage::Running;
            running_ = true;
        }
        LoadOutcome outcome = LoadOffMainThread(*job);
        Finish(*job, std::move(outcome));
        std::lock_guard lock(mutex_);
        running_ = false;
    }
#endif
}

void BackgroundLoader::Run() {
    // Loads in the background must not take a core from the frame: on a machine of two cores the
    // main thread and the renderer's threads would otherwise share them with a music decode.
#ifndef __EMSCRIPTEN__  // (the browser build never starts this thread)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLoaderNice);
#else
    (void)kLoaderNice;
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        std::shared_ptr<LoadJob> job = std::move(queue_.front());
        queue_.pop_front();
        job->stage = LoadJob::Stage::Running;
        running_ = true;
        lock.unlock();
        LoadOutcome outcome = LoadOffMainThread(*job);
        lock.lock();
        job->stage = outcome.stage;
        job->asset = std::move(outcome.asset);
        job->error = std::move(outcome.error);
        running_ = false;
        // The main thread owns the job from here on.
        job.reset();
        finished_.notify_all();
    }
}

}  // namespace engine
