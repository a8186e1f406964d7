#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Analytics.h"

// A private data folder per test, the log collected, and the analytics store closed afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-sdk-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        logId =
            engine::Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error)
                    errors.push_back(line);
            });
    }
    void TearDown() override {
        engine::sdk::Analytics::Shutdown();
        engine::Log::DeliverQueued();
        engine::Log::Unsubscribe(logId);
        engine::sdk::AnalyticsSettings::dependencyCheckOutcome = engine::sdk::DependencyStatus::Available;
        engine::sdk::AnalyticsSettings::dependencyCheckStartFailure.clear();
        std::filesystem::remove_all(dataDir);
    }
    // The frame boundary as the frame loop sees it: posted work (the batch hand-over) runs.
    static void NextFrame() { engine::MainThread::RunPosted(); }
    // Waits for the writer, then delivers what it logged.
    static void Settle() {
        engine::sdk::Analytics::Flush();
        engine::Log::DeliverQueued();
    }
    std::filesystem::path DatabasePath() const { return dataDir / "analytics.db"; }

    std::filesystem::path dataDir;
    std::vector<std::string> errors;
    int logId = 0;
};
