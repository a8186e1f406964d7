/*
 * Checks how LevelManager filters its list, turns a level number into a name and swaps the level
 * object beneath it. MakeManager gives a manager a hand-made list and initializes it against the
 * Data the fixture owns, so the tests call it directly without running frames.
 */
#include "GameFixture.h"
#include "flow/LevelManager.h"
#include "level/Level.h"
#include "state/Data.h"

namespace {

class LevelManagerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        owned = std::make_unique<Data>();  // after the fixture chose the data folder
    }
    LevelManager* MakeManager(std::vector<std::string> names, bool white) {
        auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        auto list = std::make_shared<LevelList>();
        list->names = std::move(names);
        manager->SetLevelList(list);
        // Must be set before Initialize, which filters the list by it.
        owned->user->testWhite = white;
        manager->Initialize(*owned);
        return manager;
    }
    std::unique_ptr<Data> owned;
};

TEST_F(LevelManagerTest, WrapsAroundTheList) {
    LevelManager* manager = MakeManager({"A", "B", "C", "D"}, false);
    EXPECT_EQ(manager->maxLevel(), 4);
    // 9 % 4 is 1, the second name; 3 is still inside the list.
    EXPECT_EQ(manager->GetLevelName(9), "B");
    EXPECT_EQ(manager->GetLevelName(3), "D");
}

// The word counts anywhere in the name but only in lower case: "Bwhite" is a white level, "White"
// is not.
TEST_F(LevelManagerTest, FiltersWhiteLevelsByGroup) {
    LevelManager* normal = MakeManager({"A", "white1", "B", "Bwhite"}, false);
    EXPECT_EQ(normal->levelList()->names, (std::vector<std::string>{"A", "B"}));
    LevelManager* white = MakeManager({"A", "white1", "B", "Bwhite", "White"}, true);
    EXPECT_EQ(white->levelList()->names, (std::vector<std::string>{"white1", "Bwhite"}));
}

// The filter removes the only name, and a wrap over zero names has no result, so the lookup must
// throw.
TEST_F(LevelManagerTest, AnEmptyListFailsClearly) {
    LevelManager* manager = MakeManager({"white"}, false);
    EXPECT_THROW(manager->GetLevelName(0), std::out_of_range);
}

TEST_F(LevelManagerTest, StartLevelReplacesTheLevelAndItsData) {
    LevelManager* manager = MakeManager({"Level01"}, false);
    // Keeping the old LevelData alive means the new one cannot reuse its address, so the
    // comparison is reliable.
    auto before = owned->level;
    manager->StartLevel(*owned);
    EXPECT_NE(owned->level, before);
    EXPECT_EQ(owned->level->name, "Level01");
    ASSERT_TRUE(owned->level->root);
    EXPECT_EQ(owned->level->root->transform()->parent(), manager->transform());
    Ref<Level> first = owned->level->root;
    manager->StartLevel(*owned);
    // Destruction is deferred; until the queue is flushed the old level still exists and counts as
    // a child.
    scene.FlushDestroyQueue();
    EXPECT_FALSE(first) << "the previous level goes at the end of the frame";
    EXPECT_EQ(manager->transform()->childCount(), 1);
}

TEST_F(LevelManagerTest, ALevelNameLeavingTheContentRootIsRefused) {
    LevelManager* manager = MakeManager({"../../etc"}, false);
    EXPECT_THROW(manager->StartLevel(*owned), engine::ResourceError);
    LevelManager* missing = MakeManager({"NoSuchLevel"}, false);
    EXPECT_THROW(missing->StartLevel(*owned), std::runtime_error);
}

}  // namespace
