// The analytics store on a real SQLite file: what goes in comes back with its types, a frame's
// records survive the process that wrote them, a database that refuses writes for a while loses
// nothing, and a database that cannot be used never stops the game.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <thread>

#include <sqlite3.h>

#include "AnalyticsFixture.h"
#include "engine/sdk/AnalyticsReport.h"

namespace {

using engine::Log;
using engine::sdk::Analytics;
using engine::sdk::Parameter;
using engine::sdk::RecordedEvent;

using AnalyticsStoreTest = AnalyticsTest;

// Binary mode keeps the bytes exact, which the before and after comparisons of database files
// depend on.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AnalyticsStoreTest, ParametersKeepTheirTypesAndTextIsStoredVerbatim) {
    // Pasted into an SQL statement, this text would end the quoted literal and start a new
    // command. It serves as event name, parameter name and value, so all three must reach the
    // database as plain data.
    const std::string hostile = "x'); DROP TABLE events; --";
    // The integer limits would lose digits if they passed through a double, and 3.0 must not come
    // back as the integer 3. The comparison below also covers the order of the parameters.
    const std::vector<Parameter> parameters = {
        {"min", std::numeric_limits<std::int64_t>::min()},
        {"max", std::numeric_limits<std::int64_t>::max()},
        {"whole", 3.0},
        {"tiny", 1e-300},
        {"text", std::string("関卡 \"quoted\"")},
        {hostile, hostile},
        {"empty", std::string()},
    };
    Analytics::LogEvent("zp_types", std::span<const Parameter>(parameters));
    Analytics::LogEvent(hostile);
    // No frame boundary was run, so the flush inside Settle must also write what the current frame
    // has logged. It has to come before the file is read and before errors is checked.
    Settle();

    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.events.size(), 2u);
    EXPECT_EQ(records.events[0].name, "zp_types");
    EXPECT_EQ(records.events[0].parameters, parameters);
    EXPECT_EQ(records.events[1].name, hostile);
    EXPECT_TRUE(records.events[1].parameters.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnalyticsStoreTest, UserPropertiesKeepTheirLastValue) {
    Analytics::SetUserProperty("test_group_0", "A");
    Analytics::SetUserProperty("test_group_1", "on");
    // Ending the frame puts "A" and "B" in different batches, so the later value has to replace a
    // row already handed over, not just a pending one.
    NextFrame();
    Analytics::SetUserProperty("test_group_0", "B");
    Settle();

    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.userProperties.size(), 2u);
    EXPECT_EQ(records.userProperties[0].key, "test_group_0");
    EXPECT_EQ(records.userProperties[0].value, "B");
    EXPECT_EQ(records.userProperties[1].value, "on");
}

// A child process logs two frames and dies without closing anything: the frame that was handed
// over is in the file, the frame still in flight is lost, and the file opens cleanly. A second
// run appends to what the first one left.
TEST_F(AnalyticsStoreTest, AFrameHandedOverSurvivesTheProcessThatWroteIt) {
    // The parent logs nothing until both children are done, because a fork copies only the calling
    // thread and a writer started earlier would be missing in the child. An ASSERT inside the
    // lambda leaves the lambda, not the test.
    auto runChild = [&](const char* storedName) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Analytics::LogEvent(storedName, std::vector<Parameter>{{"arg", std::int64_t{7}}});
            NextFrame();
            // Without this wait the process could end before the handed-over frame reached the
            // file.
            Analytics::Flush();
            Analytics::LogEvent("in_flight");
            // _exit skips static destructors and exit handlers, so nothing gets a chance to flush
            // or close the store.
            _exit(0);
        }
        int status = 0;
        // Waiting here makes the runs strictly one after the other, which fixes the order of their
        // rows. WIFEXITED then rules out a child that was killed by a signal.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
    };
    runChild("first_run");
    runChild("second_run");

    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.events.size(), 2u);
    EXPECT_EQ(records.events[0].name, "first_run");
    EXPECT_EQ(records.events[1].name, "second_run");
    EXPECT_EQ(records.events[1].parameters, (std::vector<Parameter>{{"arg", std::int64_t{7}}}));
    // Times are in milliseconds, so two quick runs may share one; hence "not later" instead of
    // "earlier".
    EXPECT_LE(records.events[0].timeMs, records.events[1].timeMs);
    // This process opens the same file and goes on after them.
    Analytics::LogEvent("third_run");
    // Two events come from the children and one from this process. No Settle is needed first, as
    // ReadRecorded must include an event logged just before it.
    EXPECT_EQ(Analytics::ReadRecorded().events.size(), 3u);
}

struct ForeignFile {
    const char* name;
    void (*make)(const std::filesystem::path& path);
};

void PrintTo(const ForeignFile& file, std::ostream* out) {
    *out << file.name;
}

std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("analytics.db.broken-", 0) == 0)
            kept.push_back(entry.path());
    return kept;
}

class ForeignFileTest : public AnalyticsTest, public ::testing::WithParamInterface<ForeignFile> {};

// A file that is not a database is kept aside as the other stores keep theirs, and a new
// database takes the session's events.
TEST_P(ForeignFileTest, IsMovedAsideAndANewDatabaseHoldsTheEvents) {
    GetParam().make(DatabasePath());
    const std::string before = FileBytes(DatabasePath());

    Analytics::LogEvent("app_open");
    NextFrame();
    Analytics::LogEvent("level_start");
    Settle();

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(DatabasePath().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("not a database"), std::string::npos) << errors[0];
    EXPECT_FALSE(Analytics::inMemory());
    auto kept = KeptCopies(dataDir);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileBytes(kept[0]), before) << "the foreign file is kept as it was";
    Analytics::Shutdown();
    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.events.size(), 2u);
    EXPECT_EQ(records.events[1].name, "level_start");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFileTest,
    ::testing::Values(ForeignFile{"TextFile",
                                  [](const std::filesystem::path& path) {
                                      std::ofstream(path) << "these are not the tables you are looking for\n"
                                                          << std::string(5000, '#');
                                  }},
                      ForeignFile{"DamagedHeader",
                                  [](const std::filesystem::path& path) {
                                      std::ofstream out(path, std::ios::binary);
                                      out << "SQLite format 3" << '\0' << std::string(4080, '\xff');
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a file that cannot be opened at all sends the session to memory; the next start (here: the
// store opened again) tries the file again.
TEST_F(AnalyticsStoreTest, AnUnopenableFileSendsTheSessionToMemoryAndTheNextStartTriesAgain) {
    std::filesystem::create_directories(DatabasePath());
    Analytics::LogEvent("app_open");
    NextFrame();
    Analytics::LogEvent("level_start");
    Settle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("in memory"), std::string::npos) << errors[0];
    EXPECT_TRUE(Analytics::inMemory());
    EXPECT_EQ(Analytics::ReadRecorded().events.size(), 2u);

    Analytics::Shutdown();
    std::filesystem::remove(DatabasePath());
    Analytics::LogEvent("app_open");
    Settle();
    EXPECT_FALSE(Analytics::inMemory());
    Analytics::Shutdown();
    EXPECT_EQ(engine::sdk::ReadAnalyticsDatabase(DatabasePath()).events.size(), 1u);
}

// Another process takes the file with an exclusive lock; it lets go after `holdMs`.
class ExclusiveLock {
public:
    ExclusiveLock(const std::filesystem::path& path, int holdMs) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        release_ = std::thread([this, holdMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~ExclusiveLock() {
        release_.join();
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
    std::thread release_;
};

struct LockCase {
    const char* name;
    int holdMs;
    bool closeAtOnce;  // the store closes while the lock is still held
};
class LockedDatabaseTest : public AnalyticsTest, public ::testing::WithParamInterface<LockCase> {};

// Longer than SQLite's busy timeout: the batches wait in order and none is lost, whether the lock
// ends in the session or only while the store closes.
TEST_P(LockedDatabaseTest, KeepsEveryBatchAndStoresThemInOrderOnceTheLockEnds) {
    Analytics::LogEvent("app_open");
    Settle();
    {
        ExclusiveLock lock(DatabasePath(), GetParam().holdMs);
        for (int frame = 0; frame < 20; ++frame) {
            Analytics::LogEvent("level_end", {{"index", std::int64_t{frame}}});
            NextFrame();
        }
        if (GetParam().closeAtOnce)
            Analytics::Shutdown();
    }
    Analytics::Shutdown();
    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.events.size(), 21u);
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(records.events[frame + 1].parameters[0].value,
                  engine::sdk::ParameterValue(std::int64_t{frame}));
    Log::DeliverQueued();
    ASSERT_FALSE(errors.empty()) << "the refused write is reported";
    EXPECT_NE(errors[0].find("tried again"), std::string::npos) << errors[0];
    EXPECT_FALSE(Analytics::inMemory());
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedDatabaseTest,
                         ::testing::Values(LockCase{"InTheSession", 3000, false},
                                           LockCase{"AtClose", 2500, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store only appends; a page cache that kept every page written would grow with the session.
TEST_F(AnalyticsStoreTest, ALongSessionsEventsDoNotGrowTheStoresMemory) {
    // Two texts of 40 characters in 60 * 100 = 6000 events make 480,000 bytes before names,
    // numbers and page overhead, already close to the 524,288 allowed below.
    const std::string level(40, 'L');
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 100; ++i)
            Analytics::LogEvent("zp_level_end", {{"level_name", level},
                                                 {"index", std::int64_t{frame * 100 + i}},
                                                 {"level_time", 12.5},
                                                 {"note", level}});
        NextFrame();
    }
    Settle();
    // What SQLite holds now: the store's one connection and its cache.
    std::int64_t held = sqlite3_memory_used();
    EXPECT_LT(held, 512 * 1024);
    EXPECT_TRUE(errors.empty());
    // Reading comes after the measurement, since the memory used for it would otherwise count as
    // well.
    auto records = engine::sdk::ReadAnalyticsDatabase(DatabasePath());
    ASSERT_EQ(records.events.size(), 6000u);
    EXPECT_EQ(records.events.back().parameters[3].value, engine::sdk::ParameterValue(level));
}

TEST_F(AnalyticsStoreTest, ReadingReportsAMissingOrForeignFileByName) {
    // A try block rather than EXPECT_THROW, because the message has to be checked for the path.
    try {
        engine::sdk::ReadAnalyticsDatabase(DatabasePath());
        FAIL() << "a missing database was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(DatabasePath().string()), std::string::npos);
    }
    std::ofstream(DatabasePath()) << "plain text";
    EXPECT_THROW(engine::sdk::ReadAnalyticsDatabase(DatabasePath()), std::runtime_error);
    // The failed read must leave a foreign file's contents alone.
    EXPECT_EQ(FileBytes(DatabasePath()), "plain text");
}

}  // namespace
