/*
 * Writes a numbered state into five places (the user save, the preferences, the system record
 * inside them, the remote-configuration cache and the analytics database) and later tells whether
 * they still hold it. SaveAll writes one state and returns once the writes have been waited for.
 * Check then reads the files directly, while Restart loads them through the game's own classes.
 * Both take the last state whose save finished, stop at the first problem and return it as text,
 * or an empty string when there is none. States have to be numbered upwards one by one, since the
 * comparison allows only that state and the next.
 */
#include "SavedStates.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/Analytics.h"
#include "services/analytics/ConfigData.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/system/SaveData.h"
#include "state/FileIoUtil.h"
#include "state/UserData.h"

namespace SavedStates {
namespace {

using SystemService = Pelto::HyperCasual::SystemService;
using FirebaseWrapper = Pelto::FirebaseWrapper;

constexpr const char* kPrefsKey = "crashcheck.state";
constexpr const char* kConfigKey = "crashcheck_state";
constexpr const char* kEventName = "crashcheck_state";
constexpr const char* kEventParameter = "state";

// The next state passes too, because a save cut short may already have reached some of the files.
// With complete at 7, a file holding 7 or 8 gives an empty string, while 6 or 9 gives a message.
std::string Expect(const std::string& what, long long found, long long complete) {
    if (found == complete || found == complete + 1)
        return "";
    return fmt::format("{} holds state {}, expected {} or {}", what, found, complete, complete + 1);
}

// --- Reading the files directly, without the game's code ---

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    // A file that gives no text is kept apart from one that does not parse: Check accepts the
    // first while no state is complete, but reports the second at any time.
    auto text = engine::files::ReadText(file);
    if (!text)
        return std::nullopt;
    return nlohmann::json::parse(*text);  // throws on half a file
}

long long UserState(const nlohmann::json& json) {
    return json.at("level").get<long long>();
}
// The state is kept as text here, so a missing key, a value that is not a string and text without
// a leading number all throw, and Check turns that into a problem.
long long PrefsState(const nlohmann::json& json) {
    return std::stoll(json.at(kPrefsKey).get<std::string>());
}
// The system record is JSON text inside the preferences store.
long long SystemState(const nlohmann::json& json) {
    // Two parses are needed, and damage to either the store or the record inside it throws.
    auto record = nlohmann::json::parse(json.at(SystemService::kSaveDataKey).get<std::string>());
    return record.at("interstitialCount").get<long long>();
}
long long ConfigState(const nlohmann::json& json) {
    for (const auto& item : json.at("items"))
        if (item.at("key").get<std::string>() == kConfigKey)
            return std::stoll(item.at("stringValue").get<std::string>());
    throw std::runtime_error(std::string("no item \"") + kConfigKey + "\"");
}

// Closes the database however the check ends.
struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// The one text or number the query gives; throws with SQLite's message when it fails.
std::optional<std::string> QueryOne(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
    std::optional<std::string> value;
    int step = sqlite3_step(statement);
    // The text belongs to the statement, so it has to be copied into value before the statement is
    // finalized.
    if (step == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Finalizing comes before the throw below so that no path leaves the statement open;
    // sqlite3_close refuses to close a database that still has one.
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
    return value;
}

// The analytics database must open, pass SQLite's own integrity check and hold the last or the
// one-before-last committed state; nothing when the file is absent.
std::optional<long long> AnalyticsState(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return std::nullopt;
    sqlite3* raw = nullptr;
    // Without the create flag a missing database is not made here. Write access lets SQLite roll
    // back a half-done transaction that a kill left in its journal.
    int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand out a handle even when opening fails, so it gets its owner before the result
    // is looked at.
    Database db(raw);
    if (opened != SQLITE_OK)
        throw std::runtime_error(std::string("cannot open: ") + sqlite3_errstr(opened));
    std::string integrity = QueryOne(db.get(), "PRAGMA integrity_check").value_or("no answer");
    if (integrity != "ok")
        throw std::runtime_error("integrity check: " + integrity);
    // A kill before the store's first commit leaves a database without its tables: nothing saved.
    if (!QueryOne(db.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'events'"))
        return std::nullopt;
    // Events of earlier states stay beside the newest, so the highest number stands for the last
    // commit.
    std::string sql = fmt::format(
        "SELECT MAX(p.value) FROM events e JOIN event_parameters p ON p.event_id = e.id "
        "WHERE e.name = '{}' AND p.name = '{}'",
        kEventName, kEventParameter);
    auto state = QueryOne(db.get(), sql.c_str());
    if (!state)
        throw std::runtime_error("no state event");
    return std::stoll(*state);
}

// --- Reading through the game's own code, as a restarted game does ---

long long RestartedAnalyticsState() {
    // Stays 0 when no matching event is found. Restart gets here only with complete at 1 or more,
    // so that 0 is reported as a wrong state.
    long long state = 0;
    for (const auto& event : engine::sdk::Analytics::ReadRecorded().events)
        if (event.name == kEventName)
            for (const auto& parameter : event.parameters)
                if (parameter.name == kEventParameter)
                    if (auto* value = std::get_if<std::int64_t>(&parameter.value))
                        state = std::max<long long>(state, *value);
    return state;
}

}  // namespace

std::string Restart(long long complete) {
    auto user = UserData::Load();
    engine::PlayerPrefs::Reload();
    std::string problem = Expect("the user save", user->level, complete);
    // Before the first complete state the other stores may not exist yet, so only the user save is
    // looked at.
    if (!problem.empty() || complete == 0)
        return problem;
    // A missing key reads as "0", which cannot pass here because complete is at least 1.
    problem = Expect("the preferences", std::stoll(engine::PlayerPrefs::GetString(kPrefsKey, "0")), complete);
    if (!problem.empty())
        return problem;
    auto record =
        SystemService::SaveData::FromJson(engine::PlayerPrefs::GetString(SystemService::kSaveDataKey));
    if (!record)
        return "the system record is missing";
    problem = Expect("the system record", record->interstitialCount, complete);
    if (!problem.empty())
        return problem;
    {
        // The wrapper lives only for this block and is gone before the analytics events are read.
        FirebaseWrapper firebase(engine::AsyncFileWriter::Shared());
        problem = Expect("the remote-configuration cache",
                         std::stoll(firebase.GetConfigString(kConfigKey).value_or("0")), complete);
    }
    if (!problem.empty())
        return problem;
    long long analytics = RestartedAnalyticsState();
    // Asked before the number is judged, so that a database that did not open is named as the
    // cause instead of a wrong state.
    if (engine::sdk::Analytics::inMemory())
        return "the analytics database could not be opened";
    return Expect("the analytics database", analytics, complete);
}

// The state is narrowed to int for the user save and the system record, so it has to fit one.
// Until this returns, some stores may hold the new state and others the one before.
void SaveAll(long long state) {
    auto user = std::make_shared<UserData>();
    user->level = static_cast<int>(state);
    user->totalLevel = static_cast<int>(state);
    user->test = "Default";
    user->Save();
    // The system record is saved as the system service saves it: into the store, then the store.
    SystemService::SaveData record(1.0f);
    record.interstitialCount = static_cast<int>(state);
    engine::PlayerPrefs::SetString(SystemService::kSaveDataKey, record.ToJson());
    engine::PlayerPrefs::SetString(kPrefsKey, std::to_string(state));
    // Both values above go out with this one save, since they share a store.
    engine::PlayerPrefs::Save();
    // The remote-configuration cache, in the text FirebaseWrapper::SaveCache hands to the writer.
    FirebaseWrapper::ConfigData config;
    config.items.emplace_back(kConfigKey, std::to_string(state));
    engine::AsyncFileWriter::Shared()->SaveAsync(FirebaseWrapper::MakeDefaultCachePath(),
                                                 config.ToPrettyJson());
    engine::sdk::Analytics::LogEvent(kEventName,
                                     {engine::sdk::Parameter(kEventParameter, std::int64_t{state})});
    // A state counts as saved once every file holds it.
    FileIoUtil::WaitForSaves();
    // The wait above is for the file saves; the event logged last needs its own flush before the
    // state may count as complete.
    engine::sdk::Analytics::Flush();
}

std::string Check(const std::filesystem::path& data, long long complete) {
    struct File {
        const char* what;
        std::filesystem::path path;
        long long (*state)(const nlohmann::json&);
    };
    // The preferences file is listed twice because it holds two separate values, each read by its
    // own function.
    const File files[] = {
        {"the user save", data / UserData::kPath, UserState},
        {"the preferences", data / "PlayerPrefs.json", PrefsState},
        {"the system record", data / "PlayerPrefs.json", SystemState},
        {"the remote-configuration cache", data / FirebaseWrapper::kCacheFileName, ConfigState}};
    // Turns the three outcomes of a read into one answer: nothing found is a problem only once a
    // state is complete, a number goes to Expect, and an exception becomes a message naming the
    // store.
    auto checkOne = [&](const char* what, auto&& readState) -> std::string {
        try {
            std::optional<long long> state = readState();
            if (!state)
                return complete > 0 ? std::string(what) + " is missing" : "";
            return Expect(what, *state, complete);
        } catch (const std::exception& error) {
            return std::string(what) + " cannot be read: " + error.what();
        }
    };
    for (const File& file : files) {
        std::string problem = checkOne(file.what, [&]() -> std::optional<long long> {
            auto json = ReadJson(file.path);
            return json ? std::optional<long long>(file.state(*json)) : std::nullopt;
        });
        if (!problem.empty())
            return problem;
    }
    std::filesystem::path database = data / engine::sdk::AnalyticsSettings::databaseFileName;
    if (std::string problem = checkOne("the analytics database", [&] { return AnalyticsState(database); });
        !problem.empty())
        return problem;
    std::error_code ec;
    // Matching states are not enough: a file with ".broken-" in its name anywhere below the data
    // folder fails the check as well. If the folder cannot be opened, the error code takes the
    // failure and the loop has no entries.
    for (auto& entry : std::filesystem::recursive_directory_iterator(data, ec))
        if (entry.path().filename().string().find(".broken-") != std::string::npos)
            return "a broken copy was kept: " + entry.path().string();
    return "";
}

}  // namespace SavedStates
