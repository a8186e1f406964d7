/*
 * Starts the main scene with a level list whose only entry cannot be built, and checks that the
 * failure is logged and thrown once while the frames go on.
 */
#include "GameFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "flow/LevelManager.h"
#include "flow/MainManager.h"
#include "state/Data.h"

namespace {

// A level that cannot be built is reported once; the game neither retries it every frame nor stops.
TEST_F(GameTest, AnUnbuildableLevelIsReportedOnceAndTheFramesGoOn) {
    // One name that does not exist and one that climbs out of the levels folder; both must end the
    // same way.
    for (const char* name : {"NoSuchLevel", "../outside"}) {
        lines.clear();
        exceptions.clear();
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        ASSERT_TRUE(prefab);
        GameObject* root = engine::Instantiate(prefab->root(), nullptr);
        auto* levels = root->GetComponentInChildren<LevelManager>(true);
        ASSERT_NE(levels, nullptr);
        auto list = std::make_shared<LevelList>();
        list->names = {name};
        // Swapped in before the first frame, since that is when the level starts.
        levels->SetLevelList(list);
        // Thirty frames give a retry in each frame the chance to show up as extra lines.
        for (int frame = 0; frame < 30; ++frame)
            loop.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "[GameManager.CoStartLevel] Level:0"), 1) << name;
        EXPECT_EQ(exceptions.size(), 1u) << name;
        EXPECT_TRUE(Logged("[GameManager.CoStartLevel] レベルを開始できません Level:0")) << name;
        // Clears the scene away so that the next name starts without it.
        engine::Object::Destroy(root);
        scene.FlushDestroyQueue();
    }
}

}  // namespace
