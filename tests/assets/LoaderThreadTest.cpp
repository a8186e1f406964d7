// Asynchronous loads on the resource loader thread: where loaders run, how a synchronous load of the
// same path joins one under way, and what becomes of loads the cache forgets.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "ContentFixture.h"
#include "engine/assets/ContentFile.h"

using namespace engine;

namespace {

// A door the loader thread waits at until the test opens it.
class Gate {
public:
    // The flag changes under the lock, so a waiter can't miss it between its check and its sleep.
    // Notifying after the lock is released spares the woken thread from blocking on it again.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping and after each wake-up, so an open gate lets
        // callers straight through and a spurious wake-up does not.
        changed_.wait(lock, [&] { return open_; });
    }
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// These live outside the fixture because the loaders are a plain function and a lambda without
// captures, which can't reach its members. SetUp resets the gate and the counts for each test.
Gate gate;
// Guards loadCounts, which loaders change on the loader thread while the test reads it from its
// own.
std::mutex countsMutex;
std::map<std::string, int> loadCounts;

int LoadsOf(const std::string& path) {
    std::lock_guard lock(countsMutex);
    // A path that was not loaded yields 0, since the lookup inserts a zero entry.
    return loadCounts[path];
}

std::shared_ptr<Asset> ReadNote(const std::filesystem::path& file, const std::string& path) {
    {
        std::lock_guard lock(countsMutex);
        // Counted before the file is read, so a failed read counts as a load too. The lock covers
        // only the count and is not held while reading.
        ++loadCounts[path];
    }
    auto note = std::make_shared<TextAsset>();
    note->text = ReadContentText(file);
    return note;
}

// Which thread ran the loader of each path, as the load observer tells it.
class LoaderThreadTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The previous test's TearDown left the shared gate open; closed again, it holds back the
        // ".held" loads of this test.
        gate.Close();
        {
            std::lock_guard lock(countsMutex);
            loadCounts.clear();
        }
        Resources::RegisterLoader(".note", ReadNote, LoaderThread::Any);
        Resources::RegisterLoader(".mainnote", ReadNote, LoaderThread::Main);
        Resources::RegisterLoader(
            ".held",
            [](const std::filesystem::path& file, const std::string& path) {
                // Blocks whichever thread runs the loader. A first, synchronous load of a ".held"
                // file with the gate closed would stop the test thread itself, so tests start such
                // loads with LoadAsync.
                gate.Wait();
                return ReadNote(file, path);
            },
            LoaderThread::Any);
        Resources::ObserveLoads([this](const std::string& path) {
            {
                std::lock_guard lock(observedMutex_);
                // Called on the thread that runs the loader, so its id is the answer wanted. A
                // second load of the same path replaces the first entry.
                threads_[path] = std::this_thread::get_id();
            }
            observed_.notify_all();
        });
    }
    void TearDown() override {
        // The gate must open first, because the base TearDown waits for pending loads and a held
        // one would never finish. The observer is removed only after that wait, as it uses this
        // fixture's members until the last load is done.
        gate.Open();
        ContentTest::TearDown();
        Resources::ObserveLoads(nullptr);
    }

    std::thread::id ThreadOf(const std::string& path) {
        std::lock_guard lock(observedMutex_);
        // For a path not seen yet this gives the empty id, which belongs to no running thread. The
        // lookup also adds an entry, which WaitUntilStarted would take for a started load, so ask
        // only after the load.
        return threads_[path];
    }
    // Until the path's loader has begun.
    void WaitUntilStarted(const std::string& path) {
        std::unique_lock lock(observedMutex_);
        // There is no timeout: waiting for a path whose loader never starts would hang the test.
        observed_.wait(lock, [&] { return threads_.count(path) > 0; });
    }

    // Set when the fixture is constructed, which happens on the thread that runs the test.
    const std::thread::id mainThread_ = std::this_thread::get_id();

private:
    std::mutex observedMutex_;
    std::condition_variable observed_;
    std::map<std::string, std::thread::id> threads_;
};

struct PlaceCase {
    const char* name;
    const char* path;
    const char* extension;
    bool async;
    bool offMainThread;
};

class LoaderPlaceTest : public LoaderThreadTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(LoaderPlaceTest, LoadersRunWhereTheyMay) {
    const PlaceCase& c = GetParam();
    Write(std::string(c.path) + c.extension, "text");
    std::shared_ptr<Asset> asset;
    if (c.async) {
        auto request = Resources::LoadAsync(c.path);
        // Also hands the finished assets to their requests, so no separate Pump is needed before
        // isDone is checked.
        Resources::WaitForPendingLoads();
        ASSERT_TRUE(request->isDone());
        asset = request->asset();
    } else {
        asset = Resources::Load(c.path);
    }
    ASSERT_TRUE(asset);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(asset)->text, "text");
    std::thread::id ranOn = ThreadOf(asset->path());
    // Needed before the next check: an empty id also differs from mainThread_ and would pass for a
    // loader that ran elsewhere.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_EQ(ranOn != mainThread_, c.offMainThread);
}

// LoaderThread::Any is a permission, not a promise: the same ".note" loader runs off the main
// thread when asynchronous and on the caller's thread when synchronous. A Main loader stays on the
// main thread even for LoadAsync.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderPlaceTest,
                         testing::Values(PlaceCase{"AsyncAnyThread", "Notes/any", ".note", true, true},
                                         PlaceCase{"AsyncMainOnly", "Notes/main", ".mainnote", true, false},
                                         PlaceCase{"SyncAnyThread", "Notes/sync", ".note", false, false},
                                         PlaceCase{"AsyncText", "Notes/text", ".txt", true, true}),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(LoaderThreadTest, SynchronousLoadTakesOverAQueuedLoad) {
    Write("Slow/first.held", "first");
    Write("Notes/second.note", "second");
    auto first = Resources::LoadAsync("Slow/first");
    // Makes sure the loader thread is stuck in the first load before the second is queued;
    // otherwise it might pick up the second first.
    WaitUntilStarted("Slow/first");
    Resources::Pump();
    EXPECT_FALSE(first->isDone()) << "a frame never waits for the loader thread";
    auto second = Resources::LoadAsync("Notes/second");
    // The loader thread is held in the first load, so the second is still queued: read here, once.
    auto asset = Resources::Load<TextAsset>("Notes/second");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text, "second");
    EXPECT_EQ(ThreadOf("Notes/second"), mainThread_);
    EXPECT_FALSE(second->isDone()) << "handed over by a frame, like every request";
    gate.Open();
    Resources::WaitForPendingLoads();
    EXPECT_EQ(second->asset(), asset);
    EXPECT_EQ(Resources::Load("Notes/second"), asset);
    // One load in all shows that the loader thread, once released, did not read the file a second
    // time.
    EXPECT_EQ(LoadsOf("Notes/second"), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(first->asset())->text, "first");
}

TEST_F(LoaderThreadTest, SynchronousLoadWaitsForARunningLoad) {
    Write("Slow/held.held", "held");
    auto request = Resources::LoadAsync("Slow/held");
    WaitUntilStarted("Slow/held");
    // Opened from elsewhere while this thread waits in the load.
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    auto asset = Resources::Load<TextAsset>("Slow/held");
    // Joined before any ASSERT, because a failed ASSERT returns from the test and destroying a
    // joinable thread ends the program.
    opener.join();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text, "held");
    EXPECT_NE(ThreadOf("Slow/held"), mainThread_);
    // The synchronous caller already has the asset, while the request receives it only when a
    // frame pumps.
    Resources::Pump();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), asset);
    EXPECT_EQ(LoadsOf("Slow/held"), 1);
}

TEST_F(LoaderThreadTest, TakingOverALoadThatContainsItselfReportsIt) {
    // This loader asks for the very path it is loading, the shortest possible cycle.
    Resources::RegisterLoader(
        ".loop", [](const std::filesystem::path&, const std::string& path) { return Resources::Load(path); });
    Write("Slow/first.held", "first");
    Write("Loop/self.loop", "");
    auto first = Resources::LoadAsync("Slow/first");
    WaitUntilStarted("Slow/first");
    auto self = Resources::LoadAsync("Loop/self");
    // The held loader thread leaves this load queued, so the main thread takes it over and meets
    // its own path again inside the loader. Waiting there would mean waiting for itself, so it
    // must throw, and the request gets the same error below.
    EXPECT_THROW(Resources::Load("Loop/self"), ContentError) << "and no wait for itself";
    gate.Open();
    Resources::WaitForPendingLoads();
    EXPECT_THAT(self->error(), testing::HasSubstr("contains itself"));
}

TEST_F(LoaderThreadTest, RequestsForOnePathShareOneLoad) {
    Write("Notes/shared.note", "once");
    auto one = Resources::LoadAsync("Notes/shared");
    auto two = Resources::LoadAsync("Notes/shared");
    Resources::WaitForPendingLoads();
    ASSERT_TRUE(one->asset());
    EXPECT_EQ(one->asset(), two->asset());
    EXPECT_EQ(LoadsOf("Notes/shared"), 1);
    auto cached = Resources::LoadAsync("Notes/shared");
    // Delivery happens in a frame for cached and uncached assets alike, so calling code sees one
    // order of events in both cases.
    EXPECT_FALSE(cached->isDone()) << "even a cached asset is handed over by the next frame";
    Resources::Pump();
    EXPECT_EQ(cached->asset(), one->asset());
    EXPECT_EQ(LoadsOf("Notes/shared"), 1);
}

TEST_F(LoaderThreadTest, ForgottenLoadsReachTheirRequestsButNotTheCache) {
    Write("Notes/all.note", "all");
    Write("Slow/gate.held", "gate");
    Write("Notes/one.note", "one");
    auto all = Resources::LoadAsync("Notes/all");
    Resources::UnloadAll();
    EXPECT_TRUE(all->isDone()) << "UnloadAll waits for the loads under way";
    ASSERT_TRUE(all->asset());
    // The request still holds the first asset, so its memory can't be reused and a different
    // pointer really means a new load.
    EXPECT_NE(Resources::Load("Notes/all"), all->asset());
    EXPECT_EQ(LoadsOf("Notes/all"), 2);

    // Holds the loader thread, so that the next load is still pending when Unload forgets it.
    auto held = Resources::LoadAsync("Slow/gate");
    auto one = Resources::LoadAsync("Notes/one");
    Resources::Unload("Notes/one");
    gate.Open();
    Resources::WaitForPendingLoads();
    ASSERT_TRUE(one->asset());
    EXPECT_NE(Resources::Load("Notes/one"), one->asset()) << "unloaded while it was loading";
    EXPECT_TRUE(held->asset());
}

TEST_F(LoaderThreadTest, LoaderThreadErrorsReachTheRequest) {
    Resources::RegisterLoader(
        ".broken",
        [](const std::filesystem::path& file, const std::string&) -> std::shared_ptr<Asset> {
            throw ContentError(file.filename().string() + ": broken");
        },
        LoaderThread::Any);
    // Asks for another asset from the loader thread, which is refused. Notes/other is never
    // written, yet the expected error is about who asked and not about a missing file.
    Resources::RegisterLoader(
        ".nested",
        [](const std::filesystem::path&, const std::string&) { return Resources::Load("Notes/other"); },
        LoaderThread::Any);
    Write("Bad/file.broken", "");
    Write("Bad/asks.nested", "");
    auto broken = Resources::LoadAsync("Bad/file");
    auto nested = Resources::LoadAsync("Bad/asks");
    // A path that is refused outright doesn't throw here; its error arrives through the request,
    // like those of the loaders.
    auto outside = Resources::LoadAsync("../outside");
    Resources::WaitForPendingLoads();
    EXPECT_EQ(broken->asset(), nullptr);
    EXPECT_THAT(broken->error(), testing::HasSubstr("file.broken: broken"));
    EXPECT_THAT(nested->error(),
                testing::HasSubstr("\"Notes/other\" asked for by a loader on the loader thread"));
    EXPECT_THAT(outside->error(), testing::HasSubstr("leaves the content root"));
    EXPECT_THROW(Resources::Load("Bad/file"), ContentError) << "and a synchronous load still throws";
}

}  // namespace
