/*
 * Gives system tests a base fixture that sets up the process-wide engine state, builds the service
 * on request and moves its time by hand. SetUp prepares the folder, preferences, active scene and
 * ad SDK before a service exists. A test that needs a saved record calls StoreRecord before
 * StartService, then uses RunFrames to move the level clock and the frame loop together. TearDown
 * clears the scene first and then resets the shared state, so that the next test starts afresh.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine.h"
#include "LogCapture.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MaxSdk.h"
#include "flow/GameTypes.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "services/ads/AdService.h"
#include "services/system/SaveData.h"
#include "services/system/SystemService.h"

// A running scene with a system service and its ad service, a private data folder (preferences
// and the analytics database) per test, a hand-moved level clock and the log collected by type.
class SystemTest : public ::testing::Test, protected LogCapture {
protected:
    using SystemService = Pelto::HyperCasual::SystemService;
    using AbTestEntry = SystemService::AbTestEntry;

    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        // The test name and process id keep tests running in parallel out of each other's folders.
        // A parameterised test has a slash in its name, which makes this a nested path;
        // create_directories builds both levels.
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-system-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        // Must follow SetPersistentDataPath: the preferences are then read from this test's empty
        // folder and not from the one before.
        engine::PlayerPrefs::Reload();
        // A phone's density: the default 250 dpi renders below it, so the record keeps it.
        engine::Screen::SetDpi(420);
        engine::Scene::SetActive(&scene);
        // The ad SDK stand-in reports itself initialised in the first frame, as the ad wrapper would
        // have it; the ad service waits for that before the analytics start.
        engine::sdk::MaxSdk::Reset();
        engine::sdk::AdNetworkSettings network;
        network.initializationDelay = 0.0f;
        // The settings and the key are in place before InitializeSdk starts the initialisation
        // that uses them.
        engine::sdk::MaxSdk::Configure(network);
        engine::sdk::MaxSdk::SetSdkKey("test-sdk-key");
        engine::sdk::MaxSdk::InitializeSdk();
        AdKeysSlowstrike::settingsFile = SLOWSTRIKE_SOURCE_DIR "/settings/ad_keys.json";
    }
    // The scene goes first, while the SDK and analytics its components use are still up. The
    // folder goes last, after the analytics whose database lies in it have shut down.
    void TearDown() override {
        scene.Clear();
        engine::sdk::MaxSdk::Reset();
        engine::sdk::Analytics::Shutdown();
        engine::Scene::SetActive(nullptr);
        engine::PlayerPrefs::Reload();
        engine::Screen::Reset();
        engine::Screen::SetDpi(160);
        engine::RenderQuality::SetActive(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    // A service placed in the scene, not yet started; its level clock is `clock`.
    SystemService* MakeService() {
        GameObject* object = GameObject::Create("SystemService", &scene);
        auto* service = object->AddComponent<SystemService>();
        GameObject* ads = GameObject::Create("AdService", &scene);
        ads->transform()->SetParent(object->transform());
        adService = ads->AddComponent<Pelto::HyperCasual::AdService>();
        service->adService = adService;
        // The lambda reads clock at each call, so later RunFrames steps are seen. It captures the
        // fixture, so the service must not be called after the fixture is gone.
        service->now = [this] { return clock; };
        return service;
    }
    // The default entry pairs "df" with "Default"; a stored record with an assigned group names it
    // as "df_Default".
    SystemService* StartService(std::vector<AbTestEntry> entries = {{0, "df", {"Default"}}}) {
        SystemService* service = MakeService();
        service->ManualStart(std::move(entries), nullptr);
        return service;
    }

    void RunFrames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so code in that frame already sees the new
            // time. With the default step, 60 frames make about one second.
            clock +=
                std::chrono::duration_cast<SystemService::Clock::duration>(std::chrono::duration<float>(dt));
            loop.RunFrame(dt);
        }
    }

    static std::string StoredRecord() { return engine::PlayerPrefs::GetString(SystemService::kSaveDataKey); }
    static void StoreRecord(const std::string& text) {
        engine::PlayerPrefs::SetString(SystemService::kSaveDataKey, text);
        engine::PlayerPrefs::Save();
    }
    static engine::sdk::AnalyticsRecords Recorded() { return engine::sdk::Analytics::ReadRecorded(); }
    // Returns the first match, or null if there is none. The pointer leads into records, so keep
    // the result of Recorded() in a variable for as long as the event is used.
    static const engine::sdk::RecordedEvent* FindEvent(const engine::sdk::AnalyticsRecords& records,
                                                       const std::string& name) {
        for (const auto& event : records.events)
            if (event.name == name)
                return &event;
        return nullptr;
    }
    // Only a parameter holding a double matches; one of the same name with another type is passed
    // over. A miss records a failure and returns -1.0, and the test carries on.
    static double DoubleParameter(const engine::sdk::RecordedEvent& event, const std::string& name) {
        for (const auto& parameter : event.parameters)
            if (parameter.name == name)
                if (const double* value = std::get_if<double>(&parameter.value))
                    return *value;
        ADD_FAILURE() << event.name << " has no float parameter " << name;
        return -1.0;
    }

    std::filesystem::path dataDir;
    engine::Scene scene{"test"};
    engine::FrameLoop loop{scene};
    Pelto::HyperCasual::AdService* adService = nullptr;
    // Starts at the clock's epoch, not at the wall time, so runs are repeatable.
    SystemService::Clock::time_point clock{};
};
