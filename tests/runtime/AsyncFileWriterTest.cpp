// The asynchronous file writer: writes land in the order asked for, each whole, and every
// completion (with its error, or none) comes back on the main thread at a frame boundary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/MainThread.h"

namespace {

class AsyncFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep tests that run side by side apart. Removing the folder
        // first clears what an earlier run with the same id may have left.
        folder = std::filesystem::temp_directory_path() /
                 ("slowstrike-writer-" +
                  (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid())));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a missing
    // file fails the comparison with the expected text.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path folder;
};

TEST_F(AsyncFileWriterTest, WritesInOrderAndReportsEachOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    // The completions capture these by reference and run only in RunPosted, after the writer is
    // gone, so they are declared outside its block.
    std::vector<std::string> completed;
    std::vector<std::thread::id> threads;
    {
        engine::AsyncFileWriter writer;
        // Many versions of one file, then a file in a folder that does not exist yet: the last
        // version wins, so the writes cannot have been reordered.
        for (int i = 0; i < 50; ++i)
            writer.SaveAsync(folder / "cache.json", std::string(1000 + i, 'a' + i % 26),
                             [&, i](std::exception_ptr error) {
                                 EXPECT_FALSE(error);
                                 completed.push_back("cache " + std::to_string(i));
                                 threads.push_back(std::this_thread::get_id());
                             });
        writer.SaveAsync(folder / "new/folder/file.txt", "last", [&](std::exception_ptr error) {
            EXPECT_FALSE(error);
            completed.push_back("file");
        });
        // Waits for the writes, not for their completions: those are only posted and still have to
        // be run by the main thread.
        writer.WaitIdle();
        EXPECT_EQ(writer.pendingCount(), 0u);
        EXPECT_TRUE(completed.empty()) << "completions wait for the main thread's frame boundary";
    }
    engine::MainThread::RunPosted();
    // Each of the 51 saves reports, even if some versions of cache.json were folded together while
    // they waited.
    ASSERT_EQ(completed.size(), 51u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(completed[i], "cache " + std::to_string(i));
    EXPECT_EQ(completed.back(), "file");
    for (auto id : threads)
        EXPECT_EQ(id, mainThread);
    // Each version has its own length, so a mix of two would show. The last one, i = 49, is 1049
    // times the letter 'x', as 49 % 26 is 23.
    EXPECT_EQ(Read(folder / "cache.json"), std::string(1049, 'a' + 49 % 26));
    EXPECT_EQ(Read(folder / "new/folder/file.txt"), "last");
    // Looks only at the folder's own entries and does not descend into new/.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos) << "no temporary left behind";
}

TEST_F(AsyncFileWriterTest, AFailedWriteReportsItsErrorAndTheQueueGoesOn) {
    std::filesystem::create_directories(folder / "taken");
    std::string error;
    bool nextWritten = false;
    engine::AsyncFileWriter writer;
    // A folder stands where the file should go, so the rename cannot replace it.
    writer.SaveAsync(folder / "taken", "text", [&](std::exception_ptr failure) {
        // A failed assertion here leaves only this completion, not the test, but it keeps a null
        // pointer from being rethrown.
        ASSERT_TRUE(failure);
        try {
            // An exception_ptr cannot be read directly; rethrowing it is the way to its message.
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    writer.SaveAsync(folder / "after.txt", "fine", [&](std::exception_ptr failure) {
        EXPECT_FALSE(failure);
        nextWritten = true;
    });
    writer.WaitIdle();
    engine::MainThread::RunPosted();
    // The message must name the target path, so that a failure can be traced to its file.
    EXPECT_NE(error.find((folder / "taken").string()), std::string::npos) << error;
    EXPECT_TRUE(nextWritten);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken"));
    EXPECT_EQ(Read(folder / "after.txt"), "fine");
}

// The writer is held inside its first write, so the saves asked for meanwhile wait in the queue.
TEST_F(AsyncFileWriterTest, ASaveReplacesTheLastWaitingSaveOfItsFileButNeverOvertakesAnother) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::string> written;
    // Runs inside each write. The first one blocks here until release is set, while the size check
    // lets later writes through. The mutex guards written and release, which the test's own thread
    // uses too.
    engine::files::ObserveWrites([&](const std::filesystem::path& path) {
        std::unique_lock lock(mutex);
        written.push_back(path.filename().string());
        released.wait(lock, [&] { return release || written.size() > 1; });
    });
    std::vector<std::string> completed;
    auto note = [&](std::string name) {
        // The name is captured by value because note's parameter is gone by the time the
        // completion runs.
        return [&completed, name](std::exception_ptr error) {
            EXPECT_FALSE(error);
            completed.push_back(name);
        };
    };
    engine::AsyncFileWriter writer;
    writer.SaveAsync(folder / "first.txt", "held", note("first"));
    // Waits until the first write is under way, so that the saves below are sure to queue behind
    // it. The lock is released on each turn to let the observer in.
    while (true) {
        std::lock_guard lock(mutex);
        if (!written.empty())
            break;
    }
    writer.SaveAsync(folder / "a.txt", "a1", note("a1"));
    writer.SaveAsync(folder / "a.txt", "a2", note("a2"));  // folds into a1
    writer.SaveAsync(folder / "b.txt", "b1", note("b1"));
    writer.SaveAsync(folder / "a.txt", "a3", note("a3"));  // b1 lies between: a write of its own
    writer.SaveAsync(folder / "a.txt", "a4", note("a4"));  // folds into a3
    // Four writes are pending: the held first.txt, then a.txt, b.txt and a.txt again. The two
    // folded saves, a2 and a4, are counted separately.
    EXPECT_EQ(writer.pendingCount(), 4u);
    EXPECT_EQ(writer.coalescedCount(), 2u);
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the change cannot fall between the observer's check and its wait,
        // where the notification would be missed.
        release = true;
    }
    released.notify_all();
    writer.WaitIdle();
    // The observer refers to this test's locals, so it is taken off before they go out of scope,
    // and only after WaitIdle, when no write is left to call it.
    engine::files::ObserveWrites(nullptr);
    engine::MainThread::RunPosted();
    EXPECT_EQ(written, (std::vector<std::string>{"first.txt", "a.txt", "b.txt", "a.txt"}));
    // Four writes answer six saves: a folded save still gets its own completion, in the order
    // asked for.
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "a1", "a2", "b1", "a3", "a4"}));
    EXPECT_EQ(Read(folder / "a.txt"), "a4");
    EXPECT_EQ(Read(folder / "b.txt"), "b1");
}

TEST(MainThread, WorkPostedWhileRunningWaitsForTheNextFrame) {
    std::vector<int> ran;
    engine::MainThread::Post([&] {
        ran.push_back(1);
        // Posted from inside running work, so it must wait for the second RunPosted. Otherwise
        // work that posts itself again would keep one frame from ending.
        engine::MainThread::Post([&] { ran.push_back(3); });
    });
    // The exception must neither leave RunPosted nor keep the work behind it from running, so 2
    // still follows 1.
    engine::MainThread::Post([&] { throw std::runtime_error("one bad piece of work"); });
    engine::MainThread::Post([&] { ran.push_back(2); });
    engine::MainThread::RunPosted();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    engine::MainThread::RunPosted();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
