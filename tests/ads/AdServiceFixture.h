/*
 * Runs the ad service frame by frame in a small scene of its own, against an ad network whose
 * behaviour a test chooses. A test adjusts `network` and calls Start(), which configures the SDK,
 * builds the service and waits until it has its keys; Frames and RunUntil then move time on. SetUp
 * and TearDown reset what outlives a single test: the SDK, the declared key classes, the
 * preferences, the active scene and the analytics store. Log lines gather in `lines` from SetUp
 * on, and recorded events are read back as text, so tests can compare both as plain strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "flow/GameTypes.h"
#include "services/ads/AdKeys.h"
#include "services/ads/AdKeysManual.h"
#include "services/ads/AdService.h"
#include "services/ads/Derivatives.h"
#include "services/analytics/FirebaseWrapper.h"

// Keys a test gives the ad service: declared ahead of the game's own class, so Instantiate picks it.
class TestAdKeys : public Pelto::AdKeys {
public:
    // The keys are static so that a test can change one before Start(). TearDown restores only the
    // interstitial, rewarded and attribution keys; a test that changes one of the other two has to
    // put it back itself.
    static inline Value sdkKey = "test-sdk-key";
    static inline Value interstitial = "1111aaaa2222bbbb";
    static inline Value rewarded = "3333cccc4444dddd";
    static inline Value banner = "5555eeee6666ffff";
    static inline Value tenjin = "test-attribution-key";
    Value MaxSdkKey() const override { return sdkKey; }
    Value MaxInterstitialAdUnitId() const override { return interstitial; }
    Value MaxRewardedAdUnitId() const override { return rewarded; }
    Value MaxBannerAdUnitId() const override { return banner; }
    Value TenjinApiKey() const override { return tenjin; }
};

// What the system service does for the ad service each frame.
class AdServiceDriver : public Behaviour {
public:
    Ref<Pelto::HyperCasual::AdService> service;
    void Update() override {
        if (service)
            service->ManualUpdate();
    }
};

// The real ad service in a running scene over the mediation stand-in, with the real analytics
// store in a private data folder. Frames last 1/30 s of real time.
class AdServiceTest : public ::testing::Test {
protected:
    using AdService = Pelto::HyperCasual::AdService;
    using MaxSdk = engine::sdk::MaxSdk;
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        // A parameterised test's name contains a slash, so its folder is nested one level deeper;
        // that is why create_directories is used below.
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-ads-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        // Comes after the data path is set, so that the preferences are read again for this test's
        // empty folder.
        engine::PlayerPrefs::Reload();
        MaxSdk::Reset();
        engine::sdk::Tenjin::Reset();
        // Only these three key classes are declared while a test runs; TearDown calls
        // DeclareAdKeysClasses to bring back the game's set.
        Pelto::Derivatives<Pelto::AdKeys>::Clear();
        Pelto::Derivatives<Pelto::AdKeys>::Declare<Pelto::AdKeys>("AdKeys");
        Pelto::Derivatives<Pelto::AdKeys>::Declare<Pelto::AdKeysManual>("AdKeysManual");
        Pelto::Derivatives<Pelto::AdKeys>::Declare<TestAdKeys>("TestAdKeys");
        engine::Scene::SetActive(&scene);
        // The handler captures the fixture, so it has to be unsubscribed before the fixture is
        // destroyed.
        logId = Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { lines.push_back(line); });
        network.initializationDelay = 0.2f;
        network.loadLatency = 0.5f;
        network.revenuePerImpression = 0.01;
        network.closeButtonDelay = -1.0f;
    }
    void TearDown() override {
        // The scene goes first: its ad service was handed a raw pointer to `firebase`, which is
        // released further down.
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        MaxSdk::Reset();
        firebase.reset();
        engine::sdk::Analytics::Shutdown();
        engine::Application::reachabilityOverride.reset();
        Pelto::Derivatives<Pelto::AdKeys>::Clear();
        Pelto::DeclareAdKeysClasses();
        TestAdKeys::interstitial = "1111aaaa2222bbbb";
        TestAdKeys::rewarded = "3333cccc4444dddd";
        TestAdKeys::tenjin = "test-attribution-key";
        // Delivers the lines still queued while this test's handler is there to take them, so that
        // they don't reach the next subscriber.
        Log::DeliverQueued();
        Log::Unsubscribe(logId);
        engine::PlayerPrefs::Reload();
        std::filesystem::remove_all(dataDir);
    }

    // The scene's ad service with its emergency button, started over the network, with the SDK
    // initialised as the ad wrapper does it; returns once the service has seen the SDK ready.
    AdService* Start() {
        // Start() passes on the settings as they are now; a test that changes them later calls
        // Configure again.
        MaxSdk::Configure(network);
        auto* object = GameObject::Create("AdService", &scene);
        service = object->AddComponent<AdService>();
        auto* button = GameObject::Create("EmergencyNextButton", &scene);
        service->emergencyNextButton = button->AddComponent<engine::Button>();
        object->AddComponent<AdServiceDriver>()->service = service;
        firebase = std::make_unique<Pelto::FirebaseWrapper>(writer);
        firebase->Initialize(false, false);
        firebase->SetUserProperty({});
        // The start routine is already waiting when the SDK is initialised below. The keys appear
        // once it has seen the SDK ready, which makes them the sign to wait for.
        service->StartCoroutine(service->CoStart(nullptr, firebase.get()));
        MaxSdk::SetSdkKey("test-sdk-key");
        MaxSdk::InitializeSdk();
        RunUntil([&] { return service->adKeys() != nullptr; });
        return service;
    }
    void Frames(float seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 15 frames, and anything under half a
        // frame gives none.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i)
            loop.RunFrame(kFrame);
    }
    // Runs frames until the condition holds (at most a simulated minute and a half).
    template <typename Condition>
    void RunUntil(Condition condition, float limit = 90.0f) {
        // The condition is tested before each frame, so one that already holds costs no time. A
        // timeout leaves only this function; the calling test carries on with its next line.
        for (float t = 0.0f; !condition(); t += kFrame) {
            ASSERT_LT(t, limit) << "the condition never held";
            loop.RunFrame(kFrame);
        }
    }
    bool EmergencyButtonShown() const { return service->emergencyNextButton->gameObject()->activeSelf(); }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The analytics events stored so far, as "name param=value ...".
    std::vector<std::string> AnalyticsEvents(const std::string& name) {
        // Lets two frames pass before reading the store, so each call also moves the simulation on
        // by 1/15 s.
        Frames(kFrame * 2);
        std::vector<std::string> found;
        for (const auto& event : engine::sdk::Analytics::ReadRecorded().events) {
            if (event.name != name)
                continue;
            std::string text = event.name;
            for (const auto& parameter : event.parameters)
                text += " " + parameter.name + "=" + ValueText(parameter.value);
            found.push_back(text);
        }
        return found;
    }

    static std::string ValueText(const engine::sdk::ParameterValue& value) {
        if (const auto* text = std::get_if<std::string>(&value))
            return *text;
        if (const auto* number = std::get_if<double>(&value))
            return fmt::format("{}", *number);
        // Integers are the last kind expected; another alternative would make std::get throw.
        return std::to_string(std::get<std::int64_t>(value));
    }

    std::filesystem::path dataDir;
    engine::Scene scene{"ads"};
    // Declared after `scene` because it is built from it, and members are initialised in order of
    // declaration.
    engine::FrameLoop loop{scene};
    engine::sdk::AdNetworkSettings network;
    // Owned by the scene, so the pointer is no longer valid after scene.Clear(); null until a test
    // creates the service.
    AdService* service = nullptr;
    std::shared_ptr<engine::AsyncFileWriter> writer = std::make_shared<engine::AsyncFileWriter>();
    std::unique_ptr<Pelto::FirebaseWrapper> firebase;
    std::vector<std::string> lines;
    int logId = 0;
};
