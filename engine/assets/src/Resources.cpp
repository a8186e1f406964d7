#include "engine/assets/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>

#include "BackgroundLoader.h"
#include "LoadJob.h"
#include "SearchPlan.h"
#include "engine/core/Serialization.h"

namespace engine {
namespace {

// Everything here belongs to the main thread, except what `loader` guards with its own lock.
struct ResourceState {
    std::filesystem::path root;
    // Searched after the root, in the order they were added (files the build makes).
    std::vector<std::filesystem::path> addedRoots;
    std::shared_ptr<const LoaderTable> loaders = std::make_shared<const LoaderTable>();
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::string> loading;  // paths being loaded, outermost first
    // Asynchronous loads not yet handed over, oldest first; and by path, those a synchronous load of
    // the same path joins instead of reading the file again.
    std::vector<std::shared_ptr<LoadJob>> jobs;
    std::unordered_map<std::string, std::shared_ptr<LoadJob>> joinable;
    // Last, so that it is stopped and joined before the rest goes.
    BackgroundLoader loader;
};

// Pops the path off the loading stack however the load ends.
class LoadingMark {
public:
    LoadingMark(ResourceState& state, const std::string& path) : state_(state) {
        auto it = std::find(state.loading.begin(), state.loading.end(), path);
        if (it != state.loading.end()) {
            std::string chain;
            for (; it != state.loading.end(); ++it)
                chain += "\"" + PrintablePath(*it) + "\" -> ";
            throw ContentError("resource \"" + PrintablePath(path) + "\" contains itself: " + chain + "\"" +
                               PrintablePath(path) + "\"");
        }
        state.loading.push_back(path);
    }
    ~LoadingMark() { state_.loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    ResourceState& state_;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("SLOWSTRIKE_CONTENT"); env && *env)
        return env;
    return "content";
}

SearchPlan CurrentPlan() {
    return {Resources::contentRoot(), State().addedRoots, State().loaders};
}

// The resources belong to the main thread; a loader registered for any thread must not ask for more.
void RefuseOnLoaderThread(const std::string& path) {
    if (State().loader.OnLoaderThread())
        throw std::logic_error(
            "resource \"" + PrintablePath(path) +
            "\" asked for by a loader on the loader thread; register it for the main thread");
}

// Loads under way keep going, but what they bring is no longer what the cache should hold.
void ForgetLoadsUnderWay() {
    for (auto& job : State().jobs)
        job->cacheable = false;
    State().joinable.clear();
}

// The asset read from its file now, on the main thread, without the cache.
std::shared_ptr<Asset> LoadHere(const std::string& path) {
    ResourceState& state = State();
    std::filesystem::path file = Resources::Locate(path);
    if (file.empty())
        return nullptr;
    // Assets are cached only once loaded, so a prefab that nests itself would recurse for ever.
    LoadingMark mark(state, path);
    std::shared_ptr<const LoaderTable> loaders = state.loaders;
    const LoaderEntry* loader = LoaderFor(*loaders, file);
    return loader ? RunLoader(*loader, file, path) : nullptr;
}

// Loads a job on the main thread and records the outcome in it.
void RunHere(LoadJob& job) {
    LoadOutcome outcome;
    try {
        outcome.asset = LoadHere(job.path);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    State().loader.Finish(job, std::move(outcome));
}

// Brings a job to its end on the main thread: waits for the loader thread, or takes the job over
// when it has not started, or runs it here when its loader must run here.
void CompleteHere(LoadJob& job) {
    BackgroundLoader& loader = State().loader;
    if (loader.TakeOver(job)) {
        RunHere(job);
        return;
    }
    loader.WaitFor(job);
    if (loader.StageOf(job) == LoadJob::Stage::NeedsMainThread)
        RunHere(job);
}

std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "unknown error";
    }
}

// Gives a finished job's outcome to its requests (and the cache), and forgets the job.
void HandOver(const std::shared_ptr<LoadJob>& job) {
    ResourceState& state = State();
    LoadOutcome outcome = state.loader.OutcomeOf(*job);
    if (outcome.asset && job->cacheable)
        state.cache.emplace(job->path, outcome.asset);
    std::string error = outcome.error ? MessageOf(outcome.error) : std::string();
    for (auto& request : job->requests)
        CompleteRequest(*request, outcome.asset, error);
    if (auto joined = state.joinable.find(job->path); joined != state.joinable.end() && joined->second == job)
        state.joinable.erase(joined);
    if (auto listed = std::find(state.jobs.begin(), state.jobs.end(), job); listed != state.jobs.end())
        state.jobs.erase(listed);
}

}  // namespace

void CompleteRequest(ResourceRequest& request, std::shared_ptr<Asset> asset, std::string error) {
    request.asset_ = std::move(asset);
    request.error_ = std::move(error);
    request.done_ = true;
}

void Resources::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    State().addedRoots.clear();
    State().cache.clear();
    ForgetLoadsUnderWay();
}

void Resources::AddContentRoot(std::filesystem::path root) {
    State().addedRoots.push_back(std::move(root));
    State().cache.clear();
    ForgetLoadsUnderWay();
}

const std::filesystem::path& Resources::contentRoot() {
    if (State().root.empty())
        State().root = DefaultRoot();
    return State().root;
}

void Resources::RegisterLoader(std::string extension, Loader loader, LoaderThread thread) {
    auto loaders = std::make_shared<LoaderTable>(*State().loaders);
    auto existing = std::find_if(loaders->begin(), loaders->end(),
                                 [&](const LoaderEntry& entry) { return entry.extension == extension; });
    if (existing != loaders->end())
        *existing = {std::move(extension), std::move(loader), thread};
    else
        loaders->push_back({std::move(extension), std::move(loader), thread});
    State().loaders = std::move(loaders);
}

void Resources::CheckInsideContent(const std::string& path) {
    std::filesystem::path relative(path);
    bool escapes = path.empty() || relative.is_absolute() || path.find('\0') != std::string::npos;
    for (const auto& part : relative)
        if (part == "..")
            escapes = true;
    if (escapes)
        throw ResourceError("resource path \"" + PrintablePath(path) + "\" leaves the content root");
}

std::filesystem::path Resources::Locate(const std::string& path) {
    return LocateFile(CurrentPlan(), path);
}

std::filesystem::path Resources::LocateAs(const std::string& path, const std::string& extension) {
    return LocateFileAs(CurrentPlan(), path, extension);
}

std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    ResourceState& state = State();
    RefuseOnLoaderThread(path);
    if (auto it = state.cache.find(path); it != state.cache.end())
        return it->second;
    // A path already being loaded here is a resource that contains itself: LoadHere reports it, where
    // joining the load under way would wait for itself.
    const bool loadingHere =
        std::find(state.loading.begin(), state.loading.end(), path) != state.loading.end();
    if (auto joined = state.joinable.find(path); joined != state.joinable.end() && !loadingHere) {
        std::shared_ptr<LoadJob> job = joined->second;
        CompleteHere(*job);
        LoadOutcome outcome = state.loader.OutcomeOf(*job);
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        if (outcome.asset)
            state.cache.emplace(path, outcome.asset);
        return outcome.asset;
    }
    std::shared_ptr<Asset> asset = LoadHere(path);
    if (asset)
        state.cache[path] = asset;
    return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    ResourceState& state = State();
    RefuseOnLoaderThread(path);
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    if (auto joined = state.joinable.find(path); joined != state.joinable.end()) {
        joined->second->requests.push_back(request);
        return request;
    }
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    job->requests.push_back(request);
    state.jobs.push_back(job);
    if (auto cached = state.cache.find(path); cached != state.cache.end()) {
        // Nothing to read: handed over by the next Pump, like any other load.
        state.loader.Finish(*job, {LoadJob::Stage::Finished, cached->second, nullptr});
        return request;
    }
    job->plan = CurrentPlan();
    state.joinable.emplace(path, job);
    state.loader.Enqueue(job);
    return request;
}

void Resources::Pump() {
    ResourceState& state = State();
    state.loader.RunQueuedHere();
    std::vector<std::shared_ptr<LoadJob>> ready;
    for (auto& job : state.jobs)
        if (state.loader.StageOf(*job) != LoadJob::Stage::Queued &&
            state.loader.StageOf(*job) != LoadJob::Stage::Running)
            ready.push_back(job);
    for (auto& job : ready) {
        if (state.loader.StageOf(*job) == LoadJob::Stage::NeedsMainThread)
            RunHere(*job);
        HandOver(job);
    }
}

void Resources::WaitForPendingLoads() {
    while (!State().jobs.empty()) {
        State().loader.WaitUntilIdle();
        Pump();
    }
}

void Resources::ObserveLoads(std::function<void(const std::string& path)> observer) {
    SetLoadObserver(std::move(observer));
}

void Resources::Unload(const std::string& path) {
    State().cache.erase(path);
    if (auto joined = State().joinable.find(path); joined != State().joinable.end()) {
        joined->second->cacheable = false;
        State().joinable.erase(joined);
    }
}

void Resources::UnloadAll() {
    WaitForPendingLoads();
    State().cache.clear();
}

}  // namespace engine
