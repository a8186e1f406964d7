#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "services/system/IVibrator.h"
#include "services/system/ResolutionSettings.h"

namespace engine {
class AsyncFileWriter;
enum class LogType;
}  // namespace engine

namespace Pelto {
class SoundManager;
class FirebaseWrapper;
class HiddenCommand;
class FpsView;
class DebugMenuBase;
}  // namespace Pelto

namespace Pelto::HyperCasual {

class AdService;

// The facade between the game and everything that is not gameplay: the system record, play
// time, level analytics, ads, the one store-review request, vibration, A/B groups, exception
// reports, the debug menu and the frame-rate view. Inert until ManualStart.
class SystemService : public Behaviour, public IVibrator {
public:
    static constexpr const char* kSaveDataKey = "Pelto.HyperCasual.SystemService.SaveData";
    static constexpr const char* kFpsViewPath = "Pelto/Prefabs/FpsView";
    // Analytics wait this long (real seconds) for the ad network before they start without it.
    static constexpr float kAdStartPatience = 3.0f;
    // The remote-configuration key of the shortest time between interstitials, in seconds.
    static constexpr const char* kInterstitialIntervalKey = "interstitial_interval_s";
    static constexpr int kDefaultInterstitialInterval = 30;
    using Clock = std::chrono::steady_clock;
    struct SaveData;

    // One A/B test: its place in the stored list, its name and the groups to draw from.
    struct AbTestEntry {
        int index = 0;
        std::string prefix;
        std::vector<std::string> values;

        // A test whose groups are "on" and "off".
        static AbTestEntry CreateBool(int index, std::string prefix);
    };

    static void DescribeType(TypeBuilder<SystemService>& t);
    SystemService();
    ~SystemService() override;

    // Settings (the scene).
    int reviewRequestTimeInSeconds = 2400;
    ResolutionSettings resolutionSettings;
    Ref<Pelto::HiddenCommand> hiddenCommand;
    Ref<Transform> canvasTransform;
    std::shared_ptr<Prefab> debugMenuPrefab;
    Ref<AdService> adService;
    // The clock of level times; a steady one, so that a change of the device's clock does not
    // change a level's time.
    std::function<Clock::time_point()> now = [] { return Clock::now(); };

    // Starts the services once; the analytics and ad start go on over the following frames.
    // No entries and none behave alike: the flag is set and nothing drawn.
    void ManualStart(std::vector<AbTestEntry> abTestEntries, std::function<void()> onTestGroupAssign);

    // The ad service's state.
    bool AdPlaying() const;
    bool LastAdShown() const;
    bool LastRewardedReceived() const;
    bool InterstitialReady() const;
    bool RewardedReady() const;

    // The scene's sound manager: the one set in the scene, else the first one below the service.
    Pelto::SoundManager* SoundManager() const;
    // The rendering resolution.
    int ScreenWidth() const;
    int ScreenHeight() const;
    float ScreenDpi() const;
    int PhysicalWidth() const { return physicalWidth; }
    int PhysicalHeight() const { return physicalHeight; }
    float PhysicalDpi() const { return physicalDpi; }
    IVibrator& Vibrator() { return *this; }

    // True while the consent dialog is up: the game waits for the player's answer, and no attempt
    // starts or ends meanwhile. The dialog comes as soon as the ad network says consent rules
    // apply; nothing else holds the game up.
    bool ConsentPending() const { return _consentDialogUp; }
    // Opens the consent dialog again (the settings screen's privacy choice).
    void ShowConsentDialog();
    // The shortest time between interstitials, from the remote configuration.
    int InterstitialIntervalSeconds() const;

    // Level analytics, called by the level loop.
    void OnLevelStart();
    void OnLevelEnd();
    void OnLevelFail();

    // End when the ad (or the review request that replaced it) is over.
    Routine CoShowInterstitial();
    Routine CoShowRewarded();
    void LoadRewarded();
    void ShowMediationDebugger();
    void OnInterstitialAdEnd();
    void OnRewardedAdEnd();

    void SetEnableFpsView(bool enabled);
    void ShowDebugMenu();

    bool HasVibrator() const override;
    bool VibrationEnabled() const override;
    void SetEnableVibration(bool enabled) override;
    void VibrateWeak() override;
    void VibrateStrong() override;
    // Vibrations that reached the device in this run.
    int weakVibrations() const { return _weakVibrations; }
    int strongVibrations() const { return _strongVibrations; }

    // A/B groups.
    void InitializeAbTests(const std::vector<AbTestEntry>& entries);
    void InitializeAbTest(const AbTestEntry& entry);
    std::optional<std::string> GetTestGroupRawValue(int index) const;
    std::optional<std::string> GetTestGroupStringValue(
        int index, const std::string& prefix, std::optional<std::string> defaultValue = std::nullopt) const;
    bool GetTestGroupBoolValue(int index, const std::string& prefix, bool defaultValue = false) const;
    int GetTestGroupIntValue(int index, const std::string& prefix, int defaultValue = 0) const;
    float GetTestGroupFloatValue(int index, const std::string& prefix, float defaultValue = 0.0f) const;

    // Exception reports: every logged exception becomes a "zp_exception" event.
    void OnLogReceived(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    void OnException(const std::string& logString, const std::string& stackTrace);

    // Rendering quality.
    float UpdateResolution(float dpi, int msaa);
    void TryChangeResolution(double avgFrameTime);
    // After the window's size changed: the resolution again for the new size.
    void FollowScreenSize();

    // Writes the system record to the preferences store and the store to disk.
    void Save();

    // The system record, from ManualStart on.
    SaveData* saveData() const { return _saveData.get(); }
    // Analytics and remote configuration, from ManualStart on.
    Pelto::FirebaseWrapper* Firebase() const { return firebase.get(); }
    bool inSuspend() const { return _inSuspend; }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    Routine CoStart(bool firstAccess);
    Routine CoWaitForAds(AdService* ads);
    void OnAdsStarted(bool firstAccess);
    Routine CoShowGdprDialog();
    void InitializeFirebase(bool isInChina);
    void LoadSaveData();
    void ReportLevelEnd(const char* logPrefix, bool failed);
    void StopLogReports();

    Ref<Pelto::SoundManager> soundManager;
    std::shared_ptr<engine::AsyncFileWriter> fileWriter;
    std::unique_ptr<Pelto::FirebaseWrapper> firebase;
    std::unique_ptr<SaveData> _saveData;
    Ref<Pelto::DebugMenuBase> debugMenu;
    Ref<Pelto::FpsView> fpsView;
    float renderScale = 1.0f;
    Clock::time_point levelStartTime{};
    Clock::time_point suspendStartTime{};
    int levelStartFrame = 0;
    bool _inSuspend = false;
    bool _consentDialogUp = false;
    int physicalWidth = 0;
    int physicalHeight = 0;
    float physicalDpi = 0.0f;
    int _logSubscription = 0;
    int _weakVibrations = 0;
    int _strongVibrations = 0;
};

}  // namespace Pelto::HyperCasual
