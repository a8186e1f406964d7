#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "Engine.h"
#include "engine/camera/Cameras.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "flow/GameTypes.h"
#include "replay/PathDollyCart.h"
#include "state/Data.h"

// A running scene with the camera systems in its frame loop, and the game's shared state.
class ReplayCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        RegisterReplayCameraTypes();
        engine::RegisterCameraTypes();
        // A folder per test: CTest runs the tests of this suite side by side.
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-replay-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::Scene::SetActive(&scene);
        engine::RegisterCameras(loop);
        data = std::make_unique<Data>();
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(dataDir);
    }

    void Frame(float seconds = 1.0f / 60.0f) { loop.RunFrame(seconds); }

    std::filesystem::path dataDir;
    engine::Scene scene{"replay"};
    engine::FrameLoop loop{scene};
    std::unique_ptr<Data> data;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
