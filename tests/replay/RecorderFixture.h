#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "flow/GameTypes.h"
#include "state/Data.h"

// A running scene with its frame loop and the game's shared state; each test keeps its files in a
// folder of its own, since CTest runs the tests of this suite side by side.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        testDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-recorders-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        std::filesystem::remove_all(testDir);
        engine::Application::SetPersistentDataPath((testDir / "data").string());
        engine::Scene::SetActive(&scene);
        data = std::make_unique<Data>();
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        Time::Reset();
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(testDir);
    }

    std::filesystem::path testDir;
    engine::Scene scene{"recorders"};
    engine::FrameLoop loop{scene};
    std::unique_ptr<Data> data;
};

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rotations match when they turn alike: q and -q are the same rotation.
inline void ExpectNear(Quaternion actual, Quaternion expected, float tolerance) {
    const float dot = Quaternion::Dot(actual, expected);
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x, sign * expected.x, tolerance);
    EXPECT_NEAR(actual.y, sign * expected.y, tolerance);
    EXPECT_NEAR(actual.z, sign * expected.z, tolerance);
    EXPECT_NEAR(actual.w, sign * expected.w, tolerance);
}
