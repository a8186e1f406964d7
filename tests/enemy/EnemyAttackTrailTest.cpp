/*
 * Checks an enemy's attack trail against the real striker prefab and against a bare recorder
 * object. The fixture replays the punch clip to get the fist's world path and collects the trail's
 * trigger volumes, so the two can be compared in space. StartLevel builds the volumes and leaves
 * the trail inactive, so the trigger test has to activate it before probing. The remaining tests
 * cover path recording, which needs only a line renderer and the trail component, and the texture
 * scroll, which must ignore the time scale.
 */
#include <cmath>

#include "EnemyFixture.h"
#include "enemy/ColliderEvent.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"

using engine::HumanBodyBones;

namespace {

// Distance from a point to a polyline.
float DistanceToPath(Vector3 point, const std::vector<Vector3>& path) {
    // A path of fewer than two points stays at infinity, so a missing path fails the distance
    // check instead of passing it.
    float best = Mathf::Infinity;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Vector3 a = path[i], ab = path[i + 1] - path[i];
        // Projects the point onto the segment and clamps to its ends: with a at the origin, ab =
        // (0, 0, 2) and the point at (0, 1, 3), 6 / 4 = 1.5 becomes 1, and the nearest point is
        // (0, 0, 2). A fist at rest between two frames gives a segment of length zero, which must
        // not be divided by.
        float t =
            ab.sqrMagnitude() > 0 ? Mathf::Clamp01(Vector3::Dot(point - a, ab) / ab.sqrMagnitude()) : 0.0f;
        best = std::min(best, Vector3::Distance(point, a + ab * t));
    }
    return best;
}

class EnemyAttackTrailTest : public EnemyTest {
protected:
    EnemyAttackTrail* TrailOf(Enemy* enemy) { return enemy->GetComponentInChildren<EnemyAttackTrail>(true); }
    // Only direct children with a ColliderEvent count. They keep their child order, which the
    // spacing check relies on as the order along the line.
    static std::vector<Transform*> Volumes(EnemyAttackTrail* trail) {
        std::vector<Transform*> volumes;
        for (int i = 0; i < trail->transform()->childCount(); ++i)
            if (trail->transform()->GetChild(i)->gameObject()->GetComponent<ColliderEvent>())
                volumes.push_back(trail->transform()->GetChild(i));
        return volumes;
    }
    // The world path of the striker's fist volume over a whole punch.
    std::vector<Vector3> PunchPath(Enemy* enemy) {
        auto punch = Resources::Load<engine::AnimationClip>("Animations/EnemyPunch");
        EXPECT_TRUE(punch);
        Transform* fist = Bone(enemy, HumanBodyBones::RightHand)->Find("FistHit");
        EXPECT_TRUE(fist);
        enemy->animator()->Play(punch);
        enemy->animator()->speed = 1.0f;
        std::vector<Vector3> path;
        // 60 steps of 1/120 s follow half a second of the clip at normal speed; the fine step
        // keeps the straight segments between samples close to the real arc.
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1, 1.0f / 120.0f);
            path.push_back(fist->position());
        }
        return path;
    }
};

// The trail's trigger volumes sit on the path the striking fist takes, wherever the striker stands.
TEST_F(EnemyAttackTrailTest, VolumesLieAlongThePathOfTheStrikingFist) {
    // Standing off the origin and turned by 150 degrees, the striker would expose volumes placed
    // without regard to its position or rotation.
    Enemy* enemy = Spawn("Enemies/Striker", {1.5f, 0, 3}, 150);
    ASSERT_TRUE(enemy);
    EnemyAttackTrail* trail = TrailOf(enemy);
    ASSERT_TRUE(trail);
    trail->StartLevel();
    EXPECT_FALSE(trail->gameObject()->activeSelf()) << "built hidden";
    std::vector<Transform*> volumes = Volumes(trail);
    // With three volumes, the first has no predecessor and the last may sit closer, which still
    // leaves one real 0.2 spacing to check.
    ASSERT_GE(volumes.size(), 3u);

    std::vector<Vector3> fist = PunchPath(enemy);
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_LT(DistanceToPath(volumes[i]->position(), fist), 0.03f) << "volume " << i;
        // 0.2 apart along the line; the last one closes the line wherever it ends.
        float spacing = i > 0 ? Vector3::Distance(volumes[i]->position(), volumes[i - 1]->position()) : 0.2f;
        if (i + 1 < volumes.size())
            EXPECT_NEAR(spacing, 0.2f, 0.01f) << "volume " << i;
        else
            EXPECT_LE(spacing, 0.21f);
    }
    EXPECT_GT(Vector3::Distance(volumes.front()->position(), volumes.back()->position()), 0.3f)
        << "the chain reaches out with the punch";
}

TEST_F(EnemyAttackTrailTest, CountsOnlyThePlayerInsideItsVolumes) {
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    EnemyAttackTrail* trail = TrailOf(enemy);
    trail->StartLevel();
    trail->gameObject()->SetActive(true);
    Vector3 first = Volumes(trail).front()->position();

    // Each probe starts 3 units to the side of the first volume, so entering it is a separate
    // step. Being kinematic, it moves only when the test moves it and does not fall.
    auto probe = [&](const char* tag) {
        auto* object = GameObject::Create(std::string("Probe") + tag, &scene);
        object->SetTag(tag);
        object->transform()->SetPosition(first + Vector3(3, 0, 0));
        object->AddComponent<engine::SphereCollider>()->radius = 0.05f;
        object->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return object;
    };
    GameObject* stranger = probe("Untagged");
    stranger->transform()->SetPosition(first);
    Frames(3);
    EXPECT_EQ(trail->triggerCount(), 0) << "a collider that is not the player";
    EXPECT_FALSE(trail->IsAttackPlayer(*data));

    // The stranger stays inside the volume, so a count of 1 shows that the player alone was added.
    GameObject* player = probe("Player");
    player->transform()->SetPosition(first);
    Frames(3);
    EXPECT_EQ(trail->triggerCount(), 1);
    EXPECT_TRUE(trail->IsAttackPlayer(*data));
    // Both leave in the same stretch of frames. If the stranger's exit were counted, the total
    // would drop to -1 instead of 0.
    player->transform()->SetPosition(first + Vector3(3, 0, 0));
    stranger->transform()->SetPosition(first + Vector3(-3, 0, 0));
    Frames(3);
    EXPECT_EQ(trail->triggerCount(), 0) << "back to none once the player has left";
}

// Authoring mode: a sample of the moving object every _recoardStep seconds on the physics step.
TEST_F(EnemyAttackTrailTest, RecordsItsObjectsPathOnThePhysicsStepOnlyInRecordingMode) {
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        // Drops the lines of the previous pass, so the log checks below speak for this one alone.
        lines.clear();
        auto* object = GameObject::Create("Recorder", &scene);
        auto* line = object->AddComponent<engine::LineRenderer>();
        // Two placeholder points: a count still at 2 after the run without recording shows that
        // the line was left alone.
        line->positions = {{0, 0, 0}, {0, 0, 0}};
        auto* trail = object->AddComponent<EnemyAttackTrail>();
        trail->_recoard = recording;
        Time::fixedDeltaTime = 0.02f;
        for (int frame = 0; frame < 60; ++frame) {
            // A straight walk along x from 0 to 2.95 at height 1; the constant height later
            // identifies the samples as the object's own positions.
            object->transform()->SetPosition({frame * 0.05f, 1, 0});
            Frames(1);
        }
        if (!recording) {
            EXPECT_TRUE(trail->_positions.empty());
            EXPECT_EQ(line->positionCount(), 2);
            continue;
        }
        // Each sample waits until both clocks together pass 0.1 s: about every third of a frame pair.
        EXPECT_GE(trail->_positions.size(), 8u);
        EXPECT_LE(trail->_positions.size(), 30u);
        EXPECT_TRUE(Logged("_positions.Count = 0"));
        EXPECT_TRUE(Logged("_positions.Count = 1"));
        for (Vector3 sample : trail->_positions)
            EXPECT_EQ(sample.y, 1.0f);
        // The line begins at the first sample and is then evenly spaced at 0.1, whatever the gaps
        // between samples. The loop leaves out the final segment, which may be shorter: with 5
        // points it checks the first three of four.
        ASSERT_GE(line->positionCount(), 2);
        EXPECT_EQ(line->GetPosition(0), trail->_positions.front());
        for (int i = 1; i + 1 < line->positionCount(); ++i)
            EXPECT_NEAR(Vector3::Distance(line->GetPosition(i), line->GetPosition(i - 1)), 0.1f, 1e-3f);
    }
}

TEST_F(EnemyAttackTrailTest, TextureScrollsOneRepeatEveryFourRealSecondsEvenInSlowMotion) {
    Enemy* enemy = Spawn("Enemies/Striker", {0, 0, 2}, 180);
    ASSERT_TRUE(enemy);
    auto* line = TrailOf(enemy)->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(line->material()->mainTexture) << "the trail draws its arrows";
    // 60 frames of 1/60 s are one real second, a quarter of the 4 s repeat, hence -0.25. On game
    // time at this scale the offset would be only about -0.0002.
    Time::timeScale = 1.0f / 1200.0f;
    Frames(60);
    EXPECT_NEAR(line->material()->mainTextureOffset.x, -0.25f, 1e-3f);
    // 270 frames in total make 4.5 s, and the wrapped 0.5 / 4 gives 0.125; without the wrap the
    // offset would read -1.125.
    Frames(210);
    EXPECT_NEAR(line->material()->mainTextureOffset.x, -0.125f, 1e-3f) << "4.5 s wraps to 0.5 s";
    EXPECT_EQ(line->material()->mainTextureOffset.y, 0.0f);
}

}  // namespace
