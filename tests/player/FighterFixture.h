#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/ik/IkSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "flow/GameTypes.h"
#include "level/Level.h"
#include "player/Player.h"
#include "state/Data.h"
#include "state/ResourcesUtil.h"

// Calls the player's late update where the level's late update does: after animation and IK.
class PlayerLateUpdater : public Behaviour {
public:
    Player* player = nullptr;
    Data* data = nullptr;
    void LateUpdate() override {
        if (player && data)
            player->ManualLateUpdate(*data);
    }
};

// The real fighter template in a running scene with physics, animation and the full-body solver: a
// level object holding it over a ground, a main camera in front of it, a 540 x 960 screen, and
// Data in a persistent data folder named after the test.
class FighterTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(540, 960);
        engine::Physics::ResetLayerCollisionMatrix();
        RegisterGameTypes();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        dataDir =
            std::filesystem::temp_directory_path() /
            ("slowstrike-fighter-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "-" +
             (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid())));
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::Scene::SetActive(&scene);
        engine::RegisterPhysics(loop);
        engine::RegisterAnimation(loop);
        engine::RegisterIk(loop);
        data = std::make_unique<Data>();

        GameObject* ground = GameObject::Create("Ground", &scene);
        ground->SetLayer(data->level->constants.layerGround);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};

        GameObject* cameraObject = GameObject::Create("Main Camera", &scene);
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({1.2f, 1.3f, 3.0f});
        cameraObject->transform()->LookAt({0, 0.85f, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->fieldOfView = 50.0f;

        level = GameObject::Create("Level", &scene)->AddComponent<Level>();
        data->level->root = level;
        fighter = ResourcesUtil::Instantiate("Players/Fighter", level->transform());
        player = fighter->GetComponent<Player>();
        ASSERT_TRUE(player);
        // The game makes its level during an update, so the animation poses the fighter before the
        // first physics step builds its ragdoll: the joints rest in the idle, not in the T-pose.
        player->humanoid()->StepAnimation(0.0f);
        data->level->player = player;
        auto* updater = level->gameObject()->AddComponent<PlayerLateUpdater>();
        updater->player = player;
        updater->data = data.get();
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::Screen::Reset();
        Time::timeScale = 1.0f;
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.RunFrame(kFrame);
    }
    // The first handle of a type.
    PlayerIkUi* Handle(PlayerIkType type) const {
        for (const auto& ui : player->iKUis())
            if (ui->ikType() == type)
                return ui.get();
        return nullptr;
    }
    PlayerIkTransform* Target(PlayerIkType type) const {
        for (const auto& target : player->ikTransforms())
            if (target->ikType() == type)
                return target.get();
        return nullptr;
    }
    Transform* Bone(engine::HumanBodyBones bone) const { return player->humanoid()->GetBoneTransform(bone); }
    // Presses a handle as the level's input does.
    void Press(PlayerIkType type) {
        PlayerIkUi* ui = Handle(type);
        ui->JustPointerDown();
        data->level->pointerDown = true;
        data->level->pointerDownIkUi = ui;
        player->JustPointerDown(*data);
    }
    // Opens a posing phase as the level does: handles of the limbs shown, contacts counted.
    void OpenPosing() {
        data->level->process.setIk = true;
        data->level->process.ikEnabled = true;
        player->SetIkUi(PlayerIkType::All, true);
    }

    engine::Scene scene{"fighter-test"};
    engine::FrameLoop loop{scene};
    std::filesystem::path dataDir;
    std::unique_ptr<Data> data;
    engine::Camera* camera = nullptr;
    Level* level = nullptr;
    GameObject* fighter = nullptr;
    Player* player = nullptr;
};
