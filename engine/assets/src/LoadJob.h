#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SearchPlan.h"
#include "engine/assets/Resources.h"

namespace engine {

// One asynchronous load of one path, shared by the main thread and the loader thread.
struct LoadJob {
    enum class Stage {
        Queued,           // waiting for the loader thread
        Running,          // being loaded, on the loader thread or by a synchronous load on the main thread
        NeedsMainThread,  // its file was found, but its loader must run on the main thread
        Finished,         // asset or error holds the outcome
    };

    // Fixed before the job is queued; read by both threads.
    std::string path;
    SearchPlan plan;

    // Main thread only.
    std::vector<std::shared_ptr<ResourceRequest>> requests;
    bool cacheable = true;  // false once the path was unloaded or the roots changed

    // Guarded by the background loader's lock (BackgroundLoader).
    Stage stage = Stage::Queued;
    std::shared_ptr<Asset> asset;
    std::exception_ptr error;
};

// What a job's loader made of it.
struct LoadOutcome {
    LoadJob::Stage stage = LoadJob::Stage::Finished;
    std::shared_ptr<Asset> asset;
    std::exception_ptr error;
};

// Finds the job's file and, when its loader may run off the main thread, loads it; otherwise says the
// main thread must. Touches nothing but the job's fixed part and the file, so it may run on any thread.
LoadOutcome LoadOffMainThread(const LoadJob& job);

// Runs one loader on the calling thread, telling the load observer first.
std::shared_ptr<Asset> RunLoader(const LoaderEntry& loader, const std::filesystem::path& file,
                                 const std::string& path);
void SetLoadObserver(std::function<void(const std::string& path)> observer);

}  // namespace engine
