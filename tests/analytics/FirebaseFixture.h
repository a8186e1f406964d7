/*
 * Gives each analytics test its own data folder, real analytics store and file writer, so that
 * nothing is mocked below the wrapper. SetUp points the application at an empty folder, and a test
 * then writes a cache file if it needs one and makes its wrapper. Work that is posted to the main
 * thread shows up after NextFrame, and stored events are read back through Recorded. TearDown
 * undoes the static engine state, which would otherwise carry over into the next test in the same
 * process.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "LogCapture.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Analytics.h"
#include "services/analytics/ConfigData.h"
#include "services/analytics/Event.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"

// A private data folder per test with the real analytics store in it, the log collected by type,
// and the main thread's frame boundary at hand.
class FirebaseTest : public ::testing::Test, protected LogCapture {
protected:
    using Wrapper = Pelto::FirebaseWrapper;
    using Param = Pelto::FirebaseWrapper::Param;

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-analytics-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        // A process id can be reused, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // This has to come before MakeWrapper, which passes no path and so relies on the default
        // cache path under this folder.
        engine::Application::SetPersistentDataPath(dataDir.string());
    }
    void TearDown() override {
        writer.reset();
        engine::sdk::Analytics::Shutdown();
        // These settings are static, so a test that changes them would otherwise alter the tests
        // after it.
        engine::sdk::AnalyticsSettings::dependencyCheckOutcome = engine::sdk::DependencyStatus::Available;
        engine::sdk::AnalyticsSettings::dependencyCheckStartFailure.clear();
        std::filesystem::remove_all(dataDir);
    }

    std::unique_ptr<Wrapper> MakeWrapper() { return std::make_unique<Wrapper>(writer); }
    static void NextFrame() { engine::MainThread::RunPosted(); }
    // What the analytics store holds once everything logged so far is stored.
    static engine::sdk::AnalyticsRecords Recorded() { return engine::sdk::Analytics::ReadRecorded(); }
    std::filesystem::path CachePath() const { return dataDir / Wrapper::kCacheFileName; }
    void WriteCache(const std::string& text) const { std::ofstream(CachePath(), std::ios::binary) << text; }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dataDir;
    std::shared_ptr<engine::AsyncFileWriter> writer = std::make_shared<engine::AsyncFileWriter>();
};
