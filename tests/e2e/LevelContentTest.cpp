// Every level in the level list, played through to its clear by the real game: a hand on the
// chest of each enemy in turn, or a kick to the hips of one that covers its chest with a shield.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyShield.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/assets/Resources.h"
#include "frame/Data.h"
#include "frame/GameTypes.h"
#include "frame/LevelList.h"
#include "services/sound/SoundManager.h"
#include "services/system/SystemService.h"

namespace {

struct LevelCase {
    std::string name;
    int index;  // in the list the default test group plays
};

// The levels of the default group. The "white" group's levels are not among them: no player's
// save can join that group, so the game never plays them.
std::vector<LevelCase> LevelCases() {
    Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    RegisterGameTypes();
    std::vector<LevelCase> cases;
    if (auto list = Resources::Load<LevelList>("Levels/LevelList"))
        for (const std::string& name : list->names)
            if (name.find("white") == std::string::npos)
                cases.push_back({name, static_cast<int>(cases.size())});
    Resources::UnloadAll();
    return cases;
}

std::string Save(const LevelCase& level) {
    return fmt::format(
        "{{\"level\":{0},\"totalLevel\":{0},\"drawLineVibration\":false,\"test\":\"Default\"}}\n",
        level.index);
}

// The blow on the enemy of the open set-IK phase: a kick under a shield, else a hand to the chest.
bool StrikeTarget(LevelSession& session) {
    Enemy& enemy = session.TargetEnemy();
    bool shielded = enemy.GetComponentInChildren<EnemyShield>() != nullptr;
    PlayerIkType limb = shielded ? PlayerIkType::LeftLeg : PlayerIkType::RightHand;
    Vector3 target = shielded ? HipsOf(session, enemy) : session.Chest(enemy);
    if (!DragOnto(session, limb, target, "[Level.Attack] " + enemy.GetName()))
        return false;
    session.PointerUp(session.pointer());
    return session.RunUntil([&] { return !session.data().level->process.attack; }, 600).has_value();
}

class LevelContent : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelContent, EveryEnemyFallsToABlowAndTheLevelClears) {
    const LevelCase& level = GetParam();
    LevelSession session("LevelContent-" + level.name, Save(level));
    ASSERT_TRUE(session.RunUntil([&] { return session.data().level != nullptr; }, 10));
    std::shared_ptr<LevelData> data = session.data().level;
    ASSERT_EQ(data->name, level.name);
    ASSERT_FALSE(data->enemies.empty());
    Pelto::SoundManager* sound = session.data().game->system->SoundManager();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->BgmName().value_or(""), "bgm_level") << "the music plays from the start";
    for (size_t i = 0; i < data->enemies.size(); ++i) {
        ASSERT_TRUE(WaitForSetIk(session)) << "the set-IK phase of enemy " << i;
        std::string enemy = session.TargetEnemy().GetName();
        if (auto shots = ShotsFolder(); i == 0 && !shots.empty())
            session.Screenshot(shots + "/" + level.name + ".png");
        ASSERT_TRUE(StrikeTarget(session)) << "the blow on " << enemy;
        ASSERT_FALSE(data->process.damage) << enemy << " struck the fighter first";
    }
    EXPECT_TRUE(session.RunUntil([&] { return data->cleared; }, 900)) << "the clear mark";
    EXPECT_TRUE(sound->BgmPlaying()) << "the music plays on";
    EXPECT_TRUE(session.exceptions().empty()) << session.exceptions().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
