/*
 * Exercises the file helpers on real files in a test folder: moving a damaged file aside, clearing
 * leftover temporaries, replacing a file in one step and reading text under a size cap. Each test
 * puts its files in place with Write, calls one helper, then checks both the returned value and
 * what is left on disk. Tests that expect a failure also pin its form: an empty result or an
 * exception.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "RuntimeFixture.h"
#include "engine/runtime/Files.h"

using namespace engine;

namespace {

using FilesTest = DataFolderTest;

TEST_F(FilesTest, EachBrokenFileIsMovedAsideUnderItsOwnNameAndOnlyAFewAreKept) {
    std::filesystem::path save = folder / "save.txt";
    // Seven files go in against a limit of 3, so four older copies have to disappear along the
    // way.
    for (int i = 0; i < 7; ++i) {
        Write(save, "broken " + std::to_string(i));
        auto kept = files::KeepBroken(save, 3);
        ASSERT_TRUE(kept) << i;
        EXPECT_EQ(Read(*kept), "broken " + std::to_string(i));
        EXPECT_FALSE(std::filesystem::exists(save)) << "moved, so a fresh record can take the name";
    }
    auto copies = Beside(save, ".broken-");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(Read(copies.back()), "broken 6") << "the newest survive";
}

TEST_F(FilesTest, ABrokenCopyNameTakenByAFolderDoesNotStopTheMove) {
    std::filesystem::path save = folder / "save.txt";
    Write(save, "first");
    auto first = files::KeepBroken(save);
    ASSERT_TRUE(first);
    // The first copy is renamed away rather than deleted, which frees its name for the folder
    // created next. The second move must then pick another name.
    std::filesystem::rename(*first, folder / "elsewhere");
    std::filesystem::create_directory(*first);  // a folder where a copy would go
    Write(save, "second");
    auto second = files::KeepBroken(save);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_EQ(Read(*second), "second");
}

TEST_F(FilesTest, AFileThatCannotBeMovedIsReportedAndLeftInPlace) {
    // An empty result is the whole report here; an exception would fail the test.
    EXPECT_FALSE(files::KeepBroken(folder / "missing.txt"));
}

TEST_F(FilesTest, StaleTemporariesOfDeadProcessesAreRemovedOthersKept) {
    // Process ids above the kernel's limit never run.
    const std::string dead = "4194305";
    const std::string alive = std::to_string(::getpid());
    // A temporary is named after its target, then ".tmp.", a process id and a number. The second
    // one sits two folders down, so the sweep has to descend.
    std::vector<std::filesystem::path> stale = {folder / ("a.txt.tmp." + dead + ".0"),
                                                folder / "deep/er" / ("b.json.tmp." + dead + ".17")};
    // Each of these differs from a stale name in some way: the process is running, there is no
    // ".tmp." part, the id is not a number, nothing precedes ".tmp.", or the last number is
    // missing.
    std::vector<std::filesystem::path> kept = {folder / ("c.txt.tmp." + alive + ".3"), folder / "d.txt",
                                               folder / "e.tmp.x.1", folder / ".tmp.1.2",
                                               folder / ("f.txt.tmp." + dead + ".")};
    for (auto& file : stale)
        Write(file, "half");
    for (auto& file : kept)
        Write(file, "keep");
    EXPECT_EQ(files::RemoveStaleTemporaries(folder), 2);
    for (auto& file : stale)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (auto& file : kept)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(FilesTest, AnAtomicWriteLeavesNoTemporaryBehind) {
    files::WriteAtomically(folder / "x.txt", "one");
    files::WriteAtomically(folder / "x.txt", "two");
    EXPECT_EQ(Read(folder / "x.txt"), "two");
    EXPECT_TRUE(Beside(folder / "x.txt", ".tmp.").empty());
}

// Only regular files of a bounded size are read; anything else is refused at once, naming it.
TEST_F(FilesTest, ReadTextRefusesWhatIsNotABoundedRegularFile) {
    std::filesystem::path zero = folder / "zero.json";
    // Reading through this link would never reach an end, so the file type has to be checked
    // before the contents.
    std::filesystem::create_symlink("/dev/zero", zero);
    std::filesystem::path pipe = folder / "pipe.json";
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::path inner = folder / "inner";
    std::filesystem::create_directory(inner);
    std::filesystem::path big = folder / "big.json";
    Write(big, std::string(2048, 'x'));
    std::filesystem::path dangling = folder / "dangling.json";
    // The link exists though its target does not, so this is an error, unlike a missing name,
    // which gives nullopt below.
    std::filesystem::create_symlink(folder / "nowhere", dangling);
    const struct {
        std::filesystem::path path;
        std::uintmax_t cap;
        const char* says;
    } cases[] = {{zero, files::kMaxReadBytes, "not a regular file"},
                 {pipe, files::kMaxReadBytes, "not a regular file"},
                 {inner, files::kMaxReadBytes, "not a regular file"},
                 {big, 1024, "2048 bytes, more than the 1024 bytes"},
                 {dangling, files::kMaxReadBytes, "cannot open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            files::ReadText(c.path, c.cap);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.path.string()));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.says));
        }
    }
    EXPECT_THROW(files::CheckReadable(zero), std::runtime_error);
    EXPECT_NO_THROW(files::CheckReadable(big));
    // The cap is inclusive: 2048 bytes pass at 2048, while the same file was refused at 1024.
    EXPECT_EQ(files::ReadText(big, 2048), std::string(2048, 'x'));
    // Missing, also below a file where a folder would be: nothing to read, not an error.
    EXPECT_EQ(files::ReadText(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(files::ReadText(big / "below.json"), std::nullopt);
}

}  // namespace
