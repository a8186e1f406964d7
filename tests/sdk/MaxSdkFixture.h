#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MaxSdk.h"

// The ad-mediation stand-in in a fresh state per test, with a private data folder (it keeps the
// user's consent in the preferences store) and every event it raises written down in order.
class MaxSdkTest : public ::testing::Test {
protected:
    using MaxSdk = engine::sdk::MaxSdk;

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-maxsdk-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::PlayerPrefs::Reload();
        MaxSdk::Reset();
        engine::sdk::Tenjin::Reset();
        engine::sdk::Adjust::Reset();
        logId =
            engine::Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
                lines.push_back(line);
                if (type == engine::LogType::Error)
                    errors.push_back(line);
            });
    }
    void TearDown() override {
        MaxSdk::Reset();
        engine::Application::reachabilityOverride.reset();
        engine::Log::Unsubscribe(logId);
        engine::PlayerPrefs::Reload();
        std::filesystem::remove_all(dataDir);
    }

    // Initialises the SDK on the given network and waits out its delay.
    void Initialize(engine::sdk::AdNetworkSettings settings) {
        MaxSdk::Configure(settings);
        MaxSdk::SetSdkKey("test-sdk-key");
        MaxSdk::InitializeSdk();
        Advance(settings.initializationDelay + 0.01f);
        ASSERT_TRUE(MaxSdk::IsInitialized());
    }
    // Real time passing in frames of 1/60 s.
    static void Advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            MaxSdk::Update(1.0f / 60.0f);
    }
    // Writes down every full-screen event of a format as "<event> <ad unit>" (with the revenue
    // or the error code where the event carries one).
    void Record(engine::sdk::FullScreenAdEvents& events, const std::string& format) {
        using engine::sdk::AdInfo;
        using engine::sdk::ErrorInfo;
        using engine::sdk::Reward;
        events.OnAdLoadedEvent.Add(
            [=, this](const std::string& id, const AdInfo&) { Note(format, "loaded", id); });
        events.OnAdLoadFailedEvent.Add([=, this](const std::string& id, const ErrorInfo& error) {
            Note(format, "load failed " + std::to_string(error.code), id);
        });
        events.OnAdDisplayedEvent.Add(
            [=, this](const std::string& id, const AdInfo&) { Note(format, "displayed", id); });
        events.OnAdDisplayFailedEvent.Add(
            [=, this](const std::string& id, const ErrorInfo& error, const AdInfo&) {
                Note(format, "display failed " + std::to_string(error.code), id);
            });
        events.OnAdClickedEvent.Add(
            [=, this](const std::string& id, const AdInfo&) { Note(format, "clicked", id); });
        events.OnAdHiddenEvent.Add(
            [=, this](const std::string& id, const AdInfo&) { Note(format, "hidden", id); });
        events.OnAdRevenuePaidEvent.Add([=, this](const std::string& id, const AdInfo& info) {
            Note(format, "revenue " + std::to_string(info.revenue), id);
        });
        events.OnAdReceivedRewardEvent.Add(
            [=, this](const std::string& id, const Reward&, const AdInfo&) { Note(format, "reward", id); });
    }
    void Note(const std::string& format, const std::string& what, const std::string& id) {
        events.push_back(format + " " + what + " " + id);
    }

    std::filesystem::path dataDir;
    std::vector<std::string> events;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    int logId = 0;
};
