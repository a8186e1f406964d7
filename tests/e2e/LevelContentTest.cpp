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
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sky.h"
#include "flow/GameTypes.h"
#include "level/Level.h"
#include "services/sound/SoundManager.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "state/LevelList.h"

namespace {

struct LevelCase {
    std::string name;
    int index;          // in the list its group plays
    std::string group;  // the A/B group that plays it
};

// Every level of the list, each in the group that plays it: the levels named with "white" belong
// to the "TestWhite" group alone, the others to every other group.
std::vector<LevelCase> LevelCases() {
    Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    RegisterGameTypes();
    std::vector<LevelCase> cases;
    int plain = 0, white = 0;
    if (auto list = Resources::Load<LevelList>("Levels/LevelList"))
        for (const std::string& name : list->names) {
            if (name.find("white") == std::string::npos)
                cases.push_back({name, plain++, "Default"});
            else
                cases.push_back({name, white++, "TestWhite"});
        }
    Resources::UnloadAll();
    return cases;
}

std::string Save(const LevelCase& level) {
    return fmt::format("{{\"level\":{0},\"totalLevel\":{0},\"drawLineVibration\":false,\"test\":\"{1}\"}}\n",
                       level.index, level.group);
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
    // The level's own sun is the light that shines, with the soft shadows the level start gives it.
    ASSERT_FALSE(engine::Light::enabledLights().empty());
    engine::Light* sun = engine::Light::enabledLights().front();
    EXPECT_TRUE(sun->transform()->IsChildOf(data->root->transform())) << "the main scene brings no light";
    EXPECT_FLOAT_EQ(sun->shadowStrength, 0.5f);
    EXPECT_TRUE(engine::Sky::enabledSkies().size() == 1 &&
                engine::Sky::enabledSkies().front()->transform()->IsChildOf(data->root->transform()))
        << "the level brings its sky";
    Pelto::SoundManager* sound = session.data().game->system->SoundManager();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->BgmName().value_or(""), "bgm_level") << "the music plays from the start";
    for (size_t i = 0; i < data->enemies.size(); ++i) {
        ASSERT_TRUE(WaitForSetIk(session)) << "the set-IK phase of enemy " << i;
        std::string enemy = session.TargetEnemy().GetName();
        if (i == 0) {
            EXPECT_GT(engine::RenderSystem::current()->stats().shadowCasterDraws, 0) << "shadows are drawn";
        }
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
