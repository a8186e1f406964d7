// No frame waits for the disk: every save the real game asks for while it starts and plays a level
// attempt is written by the save writer's thread, never by the main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LevelSession.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "state/FileIoUtil.h"
#include "state/UserData.h"

namespace {

struct Written {
    std::string file;
    std::thread::id thread;
};

TEST(SaveThread, EverySaveOfALevelAttemptIsWrittenOffTheMainThread) {
    std::mutex mutex;
    std::vector<Written> writes;
    engine::files::ObserveWrites([&](const std::filesystem::path& path) {
        std::lock_guard lock(mutex);
        writes.push_back({path.filename().string(), std::this_thread::get_id()});
    });
    {
        LevelSession session("save-thread", "", false, false);
        // Load, level start, the strike's fail (no input), and the same level started again.
        ASSERT_TRUE(
            session.RunUntil([&] { return session.Count("[GameManager.CoStartLevel] Level:0") >= 2; }, 1500));
        EXPECT_EQ(session.ReadSave(),
                  "{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"Default\"}\n")
            << "the bytes of the save are those the game always wrote";
        EXPECT_TRUE(session.exceptions().empty());
    }
    FileIoUtil::WaitForSaves();
    engine::files::ObserveWrites(nullptr);

    const std::thread::id writer = engine::AsyncFileWriter::Shared()->threadId();
    ASSERT_NE(writer, std::this_thread::get_id());
    int userSaves = 0;
    for (const Written& write : writes) {
        EXPECT_EQ(write.thread, writer) << write.file << " was written by another thread";
        userSaves += write.file == "user_data.txt";
    }
    EXPECT_GE(userSaves, 2) << "the saves of the start and of the attempt reached the disk";
}

}  // namespace
