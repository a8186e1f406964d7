/*
 * Puts the save code in front of a write that fails, a folder in the save's place, an oversized
 * file and a symbolic link, then checks what is left on disk and in the log. Saves are written by
 * another thread, so the size limit may be lifted, and the linked file read, only after waiting
 * for that thread. The checks on messages search the lines the game fixture has gathered.
 */
#include <signal.h>
#include <sys/resource.h>

#include "GameFixture.h"
#include "state/FileIoUtil.h"

namespace {

// The saves meet a hostile data folder: each case ends in a logged error or a safe fallback,
// never a crash and never the loss of a whole save.
class BadDataTest : public GameTest {
protected:
    // Compared byte for byte with the file, so the field order and the closing newline count.
    const std::string kFiveLevels =
        "{\"level\":5,\"totalLevel\":5,\"drawLineVibration\":false,\"test\":\"Default\"}\n";

    // rfind with position 0 can match only at the start of the line, which leaves the rest of the
    // message free to vary.
    bool LoggedStartingWith(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Searches the whole data folder, subfolders included. An empty result means something only
    // once the pending writes are done.
    std::vector<std::filesystem::path> Temporaries() const {
        std::vector<std::filesystem::path> found;
        for (auto& entry : std::filesystem::recursive_directory_iterator(dataDir))
            if (entry.path().filename().string().find(".tmp.") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }
};

// What a full disk does to a write, without needing a small file system: the process may not grow
// a file beyond a few bytes.
class FileSizeLimit {
public:
    // The old limit is read first so that it can be put back. SIGXFSZ is ignored before the limit
    // drops, since by default it ends the process; when ignored, the oversized write fails with an
    // error instead. Only the soft limit is lowered, so no privilege is needed to raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back up before the signal handler returns, so no write in between can meet
    // the low limit with the default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_{};
};

TEST_F(BadDataTest, AFullDiskKeepsTheLastWholeSaveAndTheGameGoesOn) {
    WriteSave(kFiveLevels);
    auto user = UserData::Load();
    {
        // Eight bytes are fewer than any save's JSON needs, so the write cannot complete.
        FileSizeLimit full(8);
        EXPECT_NO_THROW(user->ClearLevel());
        FinishSaves();  // the limit holds for the whole process, the writer's thread included
    }
    EXPECT_EQ(ReadSave(), kFiveLevels);
    EXPECT_TRUE(LoggedStartingWith("[UserData.Save] not saved: "));
    EXPECT_TRUE(Temporaries().empty()) << "the failed write cleans up after itself";
    // The user in memory still holds the cleared level, so a save that gets through differs from
    // kFiveLevels.
    user->Save();
    EXPECT_NE(ReadSave(), kFiveLevels) << "saving works again once there is room";
}

TEST_F(BadDataTest, ASaveThatIsAFolderIsLeftAloneAndTheGameGoesOn) {
    // A folder that is not empty can be neither replaced by renaming a file onto it nor removed by
    // a plain delete.
    std::filesystem::create_directories(SavePath() / "inside");
    std::shared_ptr<UserData> user;
    EXPECT_NO_THROW(user = UserData::Load());
    EXPECT_EQ(user->level, 0);
    FinishSaves();
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() / "inside"));
    EXPECT_TRUE(LoggedStartingWith("[UserData.Save] not saved: "));
}

TEST_F(BadDataTest, AHugeSaveIsABrokenSaveReadNoFurther) {
    std::filesystem::create_directories(SavePath().parent_path());
    {
        // The block closes the stream, so the whole file is on disk before Load reads it.
        std::ofstream out(SavePath());
        out << "{\"level\":3,\"pad\":\"";
        std::string block(1 << 20, 'x');
        // 50 blocks of 1 MiB make exactly 50 << 20 bytes, and the JSON around them takes the file
        // just over the size checked below.
        for (int i = 0; i < 50; ++i)
            out << block;
        out << "\"}";
    }
    auto user = UserData::Load();
    EXPECT_EQ(user->level, 0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("more than a record's") != std::string::npos;
    }));
    bool kept = false;
    for (auto& entry : std::filesystem::directory_iterator(SavePath().parent_path()))
        kept |= entry.path().filename().string().rfind("user_data.txt.broken-", 0) == 0 &&
                std::filesystem::file_size(entry.path()) > (50u << 20);
    EXPECT_TRUE(kept) << "the big file is kept aside, not deleted";
}

TEST_F(BadDataTest, ASaveLinkedOutsideTheDataFolderNeverWritesThere) {
    // A neighbour of the data folder that carries its name, so tests with different folders do not
    // collide. It lies outside dataDir and is therefore removed by hand at the end.
    std::filesystem::path outside = dataDir.parent_path() / ("outside-" + dataDir.filename().string());
    std::ofstream(outside) << "not a save, and not ours";
    std::filesystem::create_directories(SavePath().parent_path());
    std::filesystem::create_symlink(outside, SavePath());
    auto user = UserData::Load();
    user->ClearLevel();
    // Without the wait the outside file could look untouched merely because the save had not been
    // written yet.
    FileIoUtil::WaitForSaves();
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save, and not ours");
    EXPECT_FALSE(std::filesystem::is_symlink(SavePath())) << "the save became a file of the data folder";
    std::filesystem::remove(outside);
}

}  // namespace
