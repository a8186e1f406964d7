/*
 * Runs enemies built from their real templates in a scene stepped frame by frame, so tests can
 * check them against working physics, timelines, animation and cameras. SetUp hooks those systems
 * into the frame loop and builds the shared state, which Spawn then passes to the enemy. A test
 * steps the loop itself. The loop does not advance the kill sequence: Kill returns it, and the
 * test passes it to FramesWith or calls MoveNext.
 */
#pragma once

#include <memory>
#include <string>

#include "../flow/GameFixture.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyAttackTrail.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/camera/Cameras.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/timeline/TimelineSystem.h"
#include "random/GameRandom.h"
#include "replay/TransformRecorder.h"
#include "state/Data.h"
#include "state/ManualCoroutine.h"

// The real enemy templates in a running scene with physics, timelines and animation, on a floor,
// with the game's shared state.
class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Resources::UnloadAll();
        // The collision matrix is static state, so it is reset here to keep one test's layer rules
        // out of the next.
        engine::Physics::ResetLayerCollisionMatrix();
        engine::RegisterPhysics(loop);
        engine::RegisterTimeline(loop);
        engine::RegisterAnimation(loop);
        engine::RegisterCameras(loop);
        // The state has to exist before the floor, which takes its layer from the level's
        // constants.
        data = std::make_unique<Data>();
        floor = GameObject::Create("Ground", &scene);
        floor->SetLayer(data->level->constants.layerGround);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height where Spawn
        // puts enemies by default.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        // A fixed seed makes random draws, such as the spin of a flung body, repeat from run to
        // run.
        GameRandom::Seed(7);
    }
    void TearDown() override {
        scene.Clear();
        Resources::UnloadAll();
        GameTest::TearDown();
    }

    // An enemy from its template at a place, turned by yaw degrees; set up unless told not to.
    Enemy* Spawn(const std::string& path, Vector3 position = {}, float yaw = 0.0f, bool startLevel = true) {
        auto prefab = Resources::Load<Prefab>(path);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The caller gets null and has to check it.
        EXPECT_TRUE(prefab) << path;
        if (!prefab)
            return nullptr;
        GameObject* object = engine::Instantiate(prefab->root());
        object->transform()->SetPosition(position);
        object->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* enemy = object->GetComponent<Enemy>();
        EXPECT_TRUE(enemy) << path;
        // Set-up comes after placing, so StartLevel sees the enemy at its final position and turn.
        if (enemy && startLevel)
            enemy->StartLevel(*data);
        return enemy;
    }

    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            loop.RunFrame(seconds);
    }

    // A blow at a point, along a direction.
    static AttackData Blow(Enemy* enemy, Vector3 hitPosition, Vector3 hitDirection) {
        AttackData attack;
        attack.enemy = enemy;
        attack.hitPosition = hitPosition;
        attack.hitDirection = hitDirection;
        return attack;
    }

    // Starts the kill sequence as the level does: advanced at once, then once per frame.
    std::shared_ptr<ManualCoroutine> Kill(Enemy* enemy, const AttackData& attack) {
        auto routine = std::make_shared<ManualCoroutine>(enemy->CoDamage(*data, attack), false);
        // The first step runs inside this call, so its effects can be checked before a frame
        // passes.
        routine->MoveNext();
        return routine;
    }
    // The frame runs first, then the sequence. As Kill has already taken step one, a count of 1
    // brings step two and a count of 2 ends on step three.
    void FramesWith(ManualCoroutine& routine, int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(1.0f / 60.0f);
            routine.MoveNext();
        }
    }

    static std::vector<engine::Rigidbody*> Bodies(Enemy* enemy) {
        return enemy->animator()->gameObject()->GetComponentsInChildren<engine::Rigidbody>();
    }
    // Null both when there is no such child and when the child has no skinned mesh.
    static engine::SkinnedMeshRenderer* Part(Enemy* enemy, const std::string& name) {
        Transform* part = enemy->transform()->Find(name);
        return part ? part->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    }
    static Transform* Bone(Enemy* enemy, engine::HumanBodyBones bone) {
        return enemy->animator()->GetBoneTransform(bone);
    }

    std::unique_ptr<Data> data;
    GameObject* floor = nullptr;
};
