/*
 * Takes the lock on a data folder twice within one process and checks the refusal, the contents of
 * the lock file and the release. A second test plants a link under the lock file's name and checks
 * that its target stays unchanged.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include "RuntimeFixture.h"
#include "engine/runtime/InstanceLock.h"

using namespace engine;

namespace {

using InstanceLockTest = DataFolderTest;

// A lock is held per open file, so a second holder in this process stands for a second game.
TEST_F(InstanceLockTest, ASecondHolderIsRefusedNamingTheFolderAndTheFirstPid) {
    // Held by pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<InstanceLock>(folder);
    EXPECT_EQ(Read(folder / InstanceLock::kFileName), std::to_string(::getpid()) + "\n");
    try {
        InstanceLock second(folder);
        ADD_FAILURE() << "a second lock on a folder in use";
    } catch (const InstanceLockError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("the data folder " + folder.string() + " is in use"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("(pid " + std::to_string(::getpid()) + ")"));
    }
    // Opening the file with truncation before testing the lock would already have erased the
    // holder's pid.
    EXPECT_EQ(Read(folder / InstanceLock::kFileName), std::to_string(::getpid()) + "\n")
        << "the refused one wrote nothing";
    first.reset();
    EXPECT_NO_THROW(InstanceLock again(folder)) << "free once the first is gone";
}

TEST_F(InstanceLockTest, ALockFileThatIsALinkIsNotFollowed) {
    // This is a sibling of the test folder, not a file inside it, so the test removes it itself at
    // the end.
    std::filesystem::path outside = folder.string() + "-outside";
    Write(outside, "not ours");
    std::filesystem::create_symlink(outside, folder / InstanceLock::kFileName);
    EXPECT_THROW(InstanceLock lock(folder), std::runtime_error);
    EXPECT_EQ(Read(outside), "not ours");
    std::filesystem::remove(outside);
}

}  // namespace
