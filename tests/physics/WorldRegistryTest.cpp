#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// A scene with a falling box, stepped a few times, as each level load makes one.
std::unique_ptr<Scene> PlayedScene(const char* name) {
    auto scene = std::make_unique<Scene>(name);
    auto* box = GameObject::Create("Box", scene.get());
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    PhysicsWorld& world = PhysicsWorld::For(*scene);
    for (int i = 0; i < 3; ++i)
        world.Step(0.02f);
    return scene;
}

TEST(PhysicsWorldRegistry, ScenesTakeTheirWorldsWithThem) {
    RegisterPhysicsTypes();
    int before = PhysicsWorld::liveWorldCount();
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<Scene> scene = PlayedScene("level");
        EXPECT_EQ(PhysicsWorld::liveWorldCount(), before + 1);
    }
    EXPECT_EQ(PhysicsWorld::liveWorldCount(), before);

    // Each new scene starts with an empty world, wherever it is made.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("fresh");
    EXPECT_TRUE(PhysicsWorld::For(*scene).empty());
}

// An object moved to another scene still belongs to the world it joined; that world lives on
// until the object leaves it, and goes after.
TEST(PhysicsWorldRegistry, AWorldStillHoldingMovedObjectsOutlivesItsScene) {
    RegisterPhysicsTypes();
    int before = PhysicsWorld::liveWorldCount();
    Scene keeper("keeper");
    std::unique_ptr<Scene> level = PlayedScene("level");
    GameObject* box = level->GetRootGameObjects().front();
    keeper.TakeSubtree(box);
    level.reset();
    EXPECT_EQ(PhysicsWorld::liveWorldCount(), before + 1);
    keeper.Clear();
    // The empty orphan goes when the next world is made.
    std::unique_ptr<Scene> next = PlayedScene("next");
    EXPECT_EQ(PhysicsWorld::liveWorldCount(), before + 1);
    next.reset();
    EXPECT_EQ(PhysicsWorld::liveWorldCount(), before);
}

}  // namespace
