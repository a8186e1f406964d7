/*
 * Checks the file helpers against a real folder: moving a broken save aside, clearing temporaries
 * left by ended processes, and writing a file in one step. Each test works inside the fixture's
 * folder, calls the helper, then looks at which names exist and what they hold. Nothing is mocked,
 * so the results rest on the real file system.
 */
#include <unistd.h>

#include "RuntimeFixture.h"
#include "engine/runtime/Files.h"

using namespace engine;

namespace {

using FilesTest = DataFolderTest;

// Seven files go through with a limit of 3, so three copies remain and the one from run 6 is among
// them. Sorting the copies by name must also sort them by age, since back() is taken as the
// newest.
TEST_F(FilesTest, EachBrokenFileIsMovedAsideUnderItsOwnNameAndOnlyAFewAreKept) {
    std::filesystem::path save = folder / "save.txt";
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
    std::filesystem::rename(*first, folder / "elsewhere");
    // The folder occupies the exact path the first copy was given, so the second call has to
    // settle on another name instead of failing.
    std::filesystem::create_directory(*first);  // a folder where a copy would go
    Write(save, "second");
    auto second = files::KeepBroken(save);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *first);
    EXPECT_EQ(Read(*second), "second");
}

TEST_F(FilesTest, AFileThatCannotBeMovedIsReportedAndLeftInPlace) {
    EXPECT_FALSE(files::KeepBroken(folder / "missing.txt"));
}

TEST_F(FilesTest, StaleTemporariesOfDeadProcessesAreRemovedOthersKept) {
    // Process ids above the kernel's limit never run.
    const std::string dead = "4194305";
    const std::string alive = std::to_string(::getpid());
    // The pattern is file name, ".tmp.", process id, counter. The second file lies two folders
    // down, so the sweep has to be recursive.
    std::vector<std::filesystem::path> stale = {folder / ("a.txt.tmp." + dead + ".0"),
                                                folder / "deep/er" / ("b.json.tmp." + dead + ".17")};
    // Each of these misses a condition: the process still runs, there is no ".tmp." part, the id
    // is not a number, no name precedes ".tmp.", or the counter is empty.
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

}  // namespace
