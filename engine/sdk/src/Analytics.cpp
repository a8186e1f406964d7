/*
 * Gathers events and user properties in memory and passes them to the AnalyticsStore in batches.
 * Logging appends to a pending batch and posts HandOver to the main thread, which moves the batch
 * into the store. Flush, Shutdown and ReadRecorded call HandOver directly, so they also cover
 * records of the current frame. The shared state has no lock, so logging belongs on the main
 * thread, where HandOver runs.
 */
#include "engine/sdk/Analytics.h"

#include <chrono>
#include <memory>
#include <stdexcept>

#include <sqlite3.h>

#include "AnalyticsStore.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"

namespace engine::sdk {
namespace {

struct AnalyticsState {
    AnalyticsBatch pending;
    bool handOverPosted = false;
    // Created by the first call of Store() and null again after Shutdown.
    std::unique_ptr<AnalyticsStore> store;

    // Whatever is still pending reaches the database when the program ends.
    ~AnalyticsState() {
        if (!pending.empty())
            Store().Store(std::move(pending));
        // Waits until the writer thread has finished its queue, including the batch just stored.
        store.reset();
    }

    AnalyticsStore& Store() {
        if (!store)
            store = std::make_unique<AnalyticsStore>(Analytics::DatabasePath());
        return *store;
    }
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void HandOver() {
    AnalyticsState& state = State();
    // Cleared before the empty check: were it left set, PendingBatch would never post again and
    // later records would just pile up. After an early Flush the posted call still arrives and may
    // find nothing to do.
    state.handOverPosted = false;
    if (state.pending.empty())
        return;
    state.Store().Store(std::move(state.pending));
    state.pending = {};
}

// The first record of a frame asks for the hand-over at the start of the next one, so a frame's
// records go to the database together.
AnalyticsBatch& PendingBatch() {
    AnalyticsState& state = State();
    if (!state.handOverPosted) {
        state.handOverPosted = true;
        MainThread::Post(HandOver);
    }
    return state.pending;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    // Wall clock time, which can jump back when the clock is set, so it does not reliably order
    // events.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // A configured start failure is thrown at the caller straight away, while an ordinary outcome,
    // good or bad, reaches the continuation through the main thread's queue.
    if (!AnalyticsSettings::dependencyCheckStartFailure.empty())
        throw std::runtime_error(AnalyticsSettings::dependencyCheckStartFailure);
    if (!continuation)
        throw std::invalid_argument("[Analytics.CheckAndFixDependenciesAsync] no continuation");
    // The store writes from a thread of its own, so SQLite must have been built thread-safe.
    DependencyStatus status = sqlite3_threadsafe() ? AnalyticsSettings::dependencyCheckOutcome
                                                   : DependencyStatus::UnavailableInvalid;
    MainThread::Post([status, continuation = std::move(continuation)] { continuation(status); });
}

void Analytics::LogEvent(std::string_view name) {
    PendingBatch().events.push_back({NowMs(), std::string(name), {}});
}

// Copies the parameters, because the caller's array may be gone before the hand-over; the vector
// overload takes them over without copying.
void Analytics::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    PendingBatch().events.push_back(
        {NowMs(), std::string(name), std::vector<Parameter>(parameters.begin(), parameters.end())});
}

void Analytics::LogEvent(std::string_view name, std::vector<Parameter>&& parameters) {
    PendingBatch().events.push_back({NowMs(), std::string(name), std::move(parameters)});
}

void Analytics::SetUserProperty(std::string_view key, std::string_view value) {
    PendingBatch().userProperties.push_back({std::string(key), std::string(value), NowMs()});
}

void Analytics::Flush() {
    HandOver();
    // Without a store nothing was ever handed over, so there is nothing to wait for.
    if (State().store)
        State().store->WaitIdle();
}

void Analytics::Shutdown() {
    HandOver();
    // Blocks until queued batches are written. Logging afterwards is allowed: the next hand-over
    // creates a new store, which tries the file again even if the last one had fallen back to
    // memory.
    State().store.reset();
}

AnalyticsRecords Analytics::ReadRecorded() {
    // Queues pending records ahead of the read, so the result includes them.
    HandOver();
    return State().Store().Read();
}

// False while there is no store. The switch to memory happens on the writer thread, so call Flush
// first for an answer that reflects everything logged so far.
bool Analytics::inMemory() {
    return State().store && State().store->inMemory();
}

std::filesystem::path Analytics::DatabasePath() {
    return std::filesystem::path(Application::persistentDataPath()) / AnalyticsSettings::databaseFileName;
}

}  // namespace engine::sdk
