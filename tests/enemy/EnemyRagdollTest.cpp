#include "EnemyFixture.h"
#include "engine/camera/SmoothPath.h"
#include "engine/timeline/AnimationTrack.h"
#include "engine/timeline/PlayableDirector.h"
#include "replay/PathDollyCart.h"

using engine::HumanBodyBones;
using engine::Rigidbody;

namespace {

// A striker as a level stages it: carried along a track by the game's cart and posed by the
// level's timeline, both stepped every frame by the level whatever happens to the enemy.
class EnemyRagdollTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
        ASSERT_TRUE(enemy);

        auto* trackObject = GameObject::Create("Track", &scene);
        trackObject->SetActive(false);
        auto* path = trackObject->AddComponent<engine::SmoothPath>();
        path->m_Waypoints = {{{0, 0, 2}, 0.0f}, {{0, 0, 8}, 0.0f}};
        trackObject->SetActive(true);
        cart = enemy->gameObject()->AddComponent<PathDollyCart>();
        cart->m_Path = path;

        auto timeline = std::make_shared<engine::TimelineAsset>();
        auto punch = Resources::Load<engine::AnimationClip>("Animations/EnemyPunch");
        ASSERT_TRUE(punch);
        timeline->AddTrack<engine::AnimationTrack>("Striker").AddClip({punch, 0.0, 60.0, 0.0, 1.0});
        auto* stage = GameObject::Create("Stage", &scene);
        stage->SetActive(false);
        director = stage->AddComponent<engine::PlayableDirector>();
        director->SetPlayableAsset(timeline);
        director->SetGenericBinding("Striker", enemy->gameObject());
        stage->SetActive(true);
        director->timeUpdateMode = engine::DirectorUpdateMode::Manual;
    }

    // One frame of the level: the cart creeps forward, the timeline moves on.
    void LevelFrame() {
        clock += 1.0 / 60.0;
        cart->m_Position = static_cast<float>(clock) * 0.5f;
        director->SetTime(std::fmod(clock, 0.8));
        director->Evaluate();
        loop.RunFrame(1.0f / 60.0f);
        if (kill)
            kill->MoveNext();
    }
    void LevelFrames(int count) {
        for (int i = 0; i < count; ++i)
            LevelFrame();
    }

    Enemy* enemy = nullptr;
    PathDollyCart* cart = nullptr;
    engine::PlayableDirector* director = nullptr;
    std::shared_ptr<ManualCoroutine> kill;
    double clock = 0.0;
};

TEST_F(EnemyRagdollTest, AKilledEnemyFallsAndSettlesWhereItLandsLeftAloneByItsTrackAndCart) {
    LevelFrames(20);
    Transform* hips = Bone(enemy, HumanBodyBones::Hips);
    Vector3 carried = enemy->transform()->position();
    ASSERT_GT(carried.z, 2.1f) << "alive, the cart carries the enemy";
    Vector3 hit = Bone(enemy, HumanBodyBones::Chest)->position();
    Vector3 standingHips = hips->position();

    // A blow away from the fighter's side, slightly upwards.
    kill = std::make_shared<ManualCoroutine>(enemy->CoDamage(*data, Blow(enemy, hit, {0, 0.35f, 1})), false);
    kill->MoveNext();
    // Flung at eight units a second, it flies, lands and slides a while before it lies still.
    LevelFrames(420);

    EXPECT_FALSE(cart->enabled());
    EXPECT_EQ(enemy->transform()->position(), carried) << "the cart no longer carries it";
    EXPECT_GT(hips->position().z, standingHips.z + 0.5f) << "flung along the blow";
    EXPECT_LT(hips->position().y, 0.4f) << "down on the ground";
    for (Rigidbody* body : Bodies(enemy)) {
        SCOPED_TRACE(body->gameObject()->GetName());
        EXPECT_GT(body->position().y, -0.05f) << "not through the floor";
        EXPECT_LT(body->velocity().magnitude(), 0.3f) << "settled";
    }

    // Settled, it stays where it lies while the timeline goes on posing clips at it.
    std::vector<Vector3> lying;
    for (Rigidbody* body : Bodies(enemy))
        lying.push_back(body->position());
    LevelFrames(30);
    auto bodies = Bodies(enemy);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_LT(Vector3::Distance(bodies[i]->position(), lying[i]), 0.03f)
            << bodies[i]->gameObject()->GetName();
}

}  // namespace
