// The game's one source of draws: the same install seed and attempt give the same draws, each
// attempt its own, the install's seed outlives a restart, and the draws keep to their ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PlayerPrefs.h"
#include "random/GameRandom.h"

namespace {

// A private preferences store per test, and no fixed seed left behind.
class GameRandomTest : public ::testing::Test, protected LogCapture {
protected:
    // The path comes before Reload, so the preferences are read from this test's own empty folder
    // and not from the one the last test used.
    void SetUp() override {
        engine::Application::SetPersistentDataPath(folder.path().string());
        engine::PlayerPrefs::Reload();
        GameRandom::FixInstallSeed(std::nullopt);
    }
    // The fixed seed and the preferences are static and outlive the fixture, so a seed left set
    // here would decide the draws of the next test.
    void TearDown() override {
        GameRandom::FixInstallSeed(std::nullopt);
        engine::PlayerPrefs::DeleteAll();
    }
    // Each call moves the one shared stream on by count draws. Two runs can be compared only when
    // StartInstall or StartAttempt has set the stream to a known place just before each.
    static std::vector<std::uint64_t> Draws(int count = 8) {
        std::vector<std::uint64_t> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back(GameRandom::Bits());
        return draws;
    }
    TempFolder folder;
};

TEST_F(GameRandomTest, TheSameSeedAndAttemptDrawTheSameAndEachAttemptItsOwn) {
    GameRandom::FixInstallSeed(42);
    GameRandom::StartInstall();
    std::vector<std::uint64_t> startUp = Draws();
    GameRandom::StartAttempt();
    std::vector<std::uint64_t> first = Draws();
    GameRandom::StartAttempt();
    std::vector<std::uint64_t> second = Draws();
    // Whole runs of eight 64-bit values are compared, so two different streams will not match by
    // chance.
    EXPECT_NE(first, second);
    EXPECT_NE(startUp, first);
    EXPECT_EQ(GameRandom::attempt(), 2u);

    // A second process with the same seed and a fresh store.
    engine::PlayerPrefs::DeleteAll();
    // Emptying the store also takes the attempt count back to zero. The next StartAttempt is
    // therefore number 1 again and has to repeat the first run, not go on with a third.
    GameRandom::StartInstall();
    EXPECT_EQ(Draws(), startUp);
    GameRandom::StartAttempt();
    EXPECT_EQ(Draws(), first);

    GameRandom::FixInstallSeed(43);
    // With the count cleared this is attempt 1 once more, so the seed is all that differs from the
    // run held in first.
    engine::PlayerPrefs::DeleteAll();
    GameRandom::StartInstall();
    GameRandom::StartAttempt();
    EXPECT_NE(Draws(), first);
}

TEST_F(GameRandomTest, TheInstallSeedIsDrawnOnceAndKeptButAFixedOneIsNotStored) {
    GameRandom::StartInstall();
    std::uint64_t drawn = GameRandom::installSeed();
    engine::PlayerPrefs::Reload();  // the next start reads the store again
    GameRandom::StartInstall();
    EXPECT_EQ(GameRandom::installSeed(), drawn);

    GameRandom::FixInstallSeed(7);
    GameRandom::StartInstall();
    EXPECT_EQ(GameRandom::installSeed(), 7u);
    // With the fixed seed lifted, the drawn one comes back. It could not if 7 had been written
    // over it in the store.
    GameRandom::FixInstallSeed(std::nullopt);
    GameRandom::StartInstall();
    EXPECT_EQ(GameRandom::installSeed(), drawn);
}

TEST_F(GameRandomTest, TheAttemptCountGoesOnAcrossStarts) {
    GameRandom::FixInstallSeed(5);
    GameRandom::StartInstall();
    GameRandom::StartAttempt();
    GameRandom::StartAttempt();
    engine::PlayerPrefs::Save();
    GameRandom::StartInstall();
    GameRandom::StartAttempt();
    EXPECT_EQ(GameRandom::attempt(), 3u);
}

TEST_F(GameRandomTest, AStoredSeedThatIsNoNumberIsReplacedAndReported) {
    // The text begins with digits, so a parser that stops at the first other character would take
    // it for 12. The whole string has to be a number.
    engine::PlayerPrefs::SetString("Slowstrike.GameRandom.InstallSeed", "12ab");
    GameRandom::StartInstall();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Slowstrike.GameRandom.InstallSeed"),
              std::to_string(GameRandom::installSeed()));
    std::vector<std::string> errors = Logged(engine::LogType::Error);
    // An ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the stored install seed \"12ab\" is not a number"), std::string::npos)
        << errors[0];
}

TEST_F(GameRandomTest, DrawsKeepToTheirRanges) {
    GameRandom::Seed(1);
    std::set<int> seen;
    // 2000 draws over 40 values give about 50 of each, so a value that never shows up points to a
    // wrong range and not to bad luck.
    for (int i = 0; i < 2000; ++i) {
        int whole = GameRandom::Range(-20, 20);
        ASSERT_GE(whole, -20);
        ASSERT_LT(whole, 20);
        seen.insert(whole);
        float value = GameRandom::Range(-1.0f, 1.0f);
        ASSERT_GE(value, -1.0f);
        ASSERT_LT(value, 1.0f);
    }
    EXPECT_EQ(seen.size(), 40u);  // every whole number of the spin's range comes up
    // An empty range gives back its lower end.
    EXPECT_EQ(GameRandom::Range(3, 3), 3);
}

TEST_F(GameRandomTest, NormalDrawsCentreOnTheMeanWithTheDeviation) {
    GameRandom::Seed(2);
    constexpr int kCount = 20000;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < kCount; ++i) {
        float x = GameRandom::Normal(5.0f, 2.0f);
        ASSERT_TRUE(std::isfinite(x));
        sum += x;
        squares += x * x;
    }
    double mean = sum / kCount;
    // The mean of 20000 draws with deviation 2 strays by about 2 / sqrt(20000) = 0.014, so 0.05
    // leaves over three times that.
    EXPECT_NEAR(mean, 5.0, 0.05);
    // The deviation is the root of the mean square less the squared mean: about 29 - 25 = 4, whose
    // root is 2.
    EXPECT_NEAR(std::sqrt(squares / kCount - mean * mean), 2.0, 0.05);
}

}  // namespace
