#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "flow/GameTypes.h"
#include "state/Data.h"

// A fresh Data with its own persistent data folder, and a scene to build level objects in.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-level-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                   std::to_string(::getpid()));  // other worktrees run the same tests at once
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::Scene::SetActive(&scene);
        data = std::make_unique<Data>();
    }
    void TearDown() override {
        data.reset();
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(dataDir);
        Time::Reset();
    }
    LevelData& level() { return *data->level; }

    std::filesystem::path dataDir;
    engine::Scene scene{"level-test"};
    std::unique_ptr<Data> data;
};
