// Which levels a player meets follows the A/B group: the "TestWhite" group plays the levels named
// with "white" and nothing else; every other group plays all the rest and never a white one.
#include <functional>

#include "GameFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "flow/MainManager.h"
#include "state/Data.h"
#include "state/LevelList.h"

namespace {

struct GroupCase {
    const char* group;
    bool white;
};

class TestGroupLevels : public GameTest, public ::testing::WithParamInterface<GroupCase> {
protected:
    // The real main scene and levels, started from a save in the case's group.
    void Boot() {
        WriteSave(
            fmt::format("{{\"level\":0,\"totalLevel\":0,\"drawLineVibration\":false,\"test\":\"{}\"}}\n",
                        GetParam().group));
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        ASSERT_TRUE(prefab);
        main = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
        ASSERT_TRUE(main);
        loop.RunFrame(kFrame);
    }
    // Clears the level that is on and waits for the next one to start.
    std::string ClearAndPlayNext() {
        std::shared_ptr<LevelData> level = main->data()->level;
        level->cleared = true;
        for (int frame = 0; frame < 3000 && main->data()->level == level; ++frame)
            loop.RunFrame(kFrame);
        return main->data()->level == level ? std::string("(no next level)") : main->data()->level->name;
    }
    // The names of the level list with or without "white".
    static std::vector<std::string> Listed(bool white) {
        std::vector<std::string> names;
        for (const std::string& name : Resources::Load<LevelList>("Levels/LevelList")->names)
            if ((name.find("white") != std::string::npos) == white)
                names.push_back(name);
        return names;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    MainManager* main = nullptr;
};

TEST_P(TestGroupLevels, PlaysItsOwnLevelsInListOrderAndWrapsRound) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    Data& data = *main->data();
    data.user->testReplay = false;  // a clear goes straight on to the next level
    EXPECT_EQ(data.user->test, GetParam().group) << "the saved group is kept";
    EXPECT_EQ(data.user->testWhite, GetParam().white);

    std::vector<std::string> expected = Listed(GetParam().white);
    ASSERT_GE(expected.size(), 2u);
    std::vector<std::string> played = {data.level->name};
    // The whole list, then the first level again.
    for (size_t i = 0; i < expected.size(); ++i)
        played.push_back(ClearAndPlayNext());
    expected.push_back(expected.front());
    EXPECT_EQ(played, expected);
    EXPECT_EQ(data.game->maxLevel, static_cast<int>(expected.size() - 1));
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

INSTANTIATE_TEST_SUITE_P(Groups, TestGroupLevels,
                         ::testing::Values(GroupCase{"Default", false}, GroupCase{"TestWhite", true}),
                         [](const auto& info) { return std::string(info.param.group); });

}  // namespace
