/*
 * Runs a loader for one path and turns whatever happens into a LoadOutcome that can cross threads.
 * LoadOffMainThread works from the job's own plan and hands back loaders bound to the main thread;
 * RunLoader is the step both threads share.
 */
#include "LoadJob.h"

#include <mutex>

namespace engine {
namespace {

// Set by a test on the main thread while the loader thread may be calling it.
std::mutex observerMutex;
std::function<void(const std::string&)> loadObserver;

void TellObserver(const std::string& path) {
    std::function<void(const std::string&)> observer;
    {
        // Only the copy is made under the lock; the call comes after it, so an observer may itself
        // call SetLoadObserver without deadlock.
        std::lock_guard lock(observerMutex);
        observer = loadObserver;
    }
    if (observer)
        observer(path);
}

}  // namespace

void SetLoadObserver(std::function<void(const std::string& path)> observer) {
    std::lock_guard lock(observerMutex);
    loadObserver = std::move(observer);
}

std::shared_ptr<Asset> RunLoader(const LoaderEntry& loader, const std::filesystem::path& file,
                                 const std::string& path) {
    TellObserver(path);
    std::shared_ptr<Asset> asset = loader.load(file, path);
    // A path the loader set itself is kept.
    if (asset && asset->path().empty())
        asset->SetPath(path);
    return asset;
}

LoadOutcome LoadOffMainThread(const LoadJob& job) {
    LoadOutcome outcome;
    try {
        std::filesystem::path file = LocateFile(job.plan, job.path);
        // Finished with neither asset nor error: nothing was found.
        if (file.empty())
            return outcome;
        const LoaderEntry* loader = LoaderFor(*job.plan.loaders, file);
        if (!loader)
            return outcome;
        if (loader->thread != LoaderThread::Any) {
            outcome.stage = LoadJob::Stage::NeedsMainThread;
            return outcome;
        }
        outcome.asset = RunLoader(*loader, file, job.path);
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it is stored for the
        // main thread to report.
        outcome.error = std::current_exception();
    }
    return outcome;
}

}  // namespace engine
