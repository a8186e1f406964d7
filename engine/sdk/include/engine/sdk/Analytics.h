#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AnalyticsRecords.h"

namespace engine::sdk {

// The outcome of the analytics dependency check; Available is 0, everything else is a failure.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

// Settings of the analytics stand-in. There is no device to check, so what the dependency
// check reports is chosen here (tests choose failures, the game runs with Available).
struct AnalyticsSettings {
    static inline DependencyStatus dependencyCheckOutcome = DependencyStatus::Available;
    // When not empty, starting the dependency check throws std::runtime_error with this text.
    static inline std::string dependencyCheckStartFailure;
    // The database file, in the persistent data folder.
    static inline std::string databaseFileName = "analytics.db";
};

// The analytics SDK of the game: events with typed parameters and user properties, kept on the
// device in an SQLite database in the persistent data folder (the one place a later uploader
// would read from). Logging only appends to this frame's batch in memory; at the start of the
// next frame the batch goes to a writer thread, which stores it in one transaction. A batch the
// database refuses for a while (locked, a full disk) is kept and tried again; a file that is not a
// database is moved aside for a new one; only a file that cannot be opened at all is logged as an
// error and the session goes on in memory. All calls come from the main thread.
class Analytics {
public:
    // The standard event and parameter names.
    static constexpr const char* kEventAppOpen = "app_open";
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevelName = "level_name";
    static constexpr const char* kParameterIndex = "index";

    // Checks (and would fix) what the SDK needs; the continuation runs on the main thread in a
    // later frame with the outcome. Throws when the check cannot be started.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::span<const Parameter> parameters);
    static void LogEvent(std::string_view name, std::vector<Parameter>&& parameters);
    static void SetUserProperty(std::string_view key, std::string_view value);

    // Hands this frame's batch to the writer and waits until everything logged so far is stored
    // (at most ten seconds while the database refuses writes).
    static void Flush();
    // Flushes and closes the database; the next call opens it again (in the data folder of then).
    static void Shutdown();
    // Everything the store holds: the database's content, or what is kept in memory.
    static AnalyticsRecords ReadRecorded();
    // Whether the database could not be used and the store went on in memory.
    static bool inMemory();
    // The database file the store uses (or would use) in the persistent data folder.
    static std::filesystem::path DatabasePath();
};

}  // namespace engine::sdk
