#include "services/system/SystemService.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "services/ads/AdService.h"
#include "services/ads/GdprDialog.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/sound/SoundManager.h"
#include "services/system/DateTimeText.h"
#include "services/system/DebugMenuBase.h"
#include "services/system/FpsView.h"
#include "services/system/HiddenCommand.h"
#include "services/system/SaveData.h"
#include "services/system/Vibrator.h"

namespace Pelto::HyperCasual {
namespace {
constexpr const char* kGdprDialogPath = "Prefabs/GdprDialog";

bool AdNetworkHasKey() {
    return !Pelto::AdKeys::IsEmpty(Pelto::AdKeys::Instantiate()->MaxSdkKey());
}
}  // namespace

void SystemService::DescribeType(TypeBuilder<SystemService>& t) {
    t.Field("reviewRequestTimeInSeconds", &SystemService::reviewRequestTimeInSeconds)
        .Field("resolutionSettings", &SystemService::resolutionSettings)
        .Field("hiddenCommand", &SystemService::hiddenCommand)
        .Field("soundManager", &SystemService::soundManager)
        .Field("canvasTransform", &SystemService::canvasTransform)
        .Field("debugMenuPrefab", &SystemService::debugMenuPrefab)
        .Field("adService", &SystemService::adService);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and these need the full types to delete them.
SystemService::SystemService() = default;

SystemService::~SystemService() {
    // Repeats what OnDestroy does, for a service deleted without that call. After OnDestroy it
    // finds no subscription and does nothing.
    StopLogReports();
}

// Quitting keeps the play time counted since the last save.
void SystemService::OnDestroy() {
    StopLogReports();
    if (_saveData) {
        Save();
        engine::AsyncFileWriter::Shared()->WaitIdle();
    }
}

void SystemService::StopLogReports() {
    // Zero means not subscribed; resetting the id makes repeated calls harmless.
    if (_logSubscription != 0)
        Log::Unsubscribe(_logSubscription);
    _logSubscription = 0;
}

void SystemService::ManualStart(std::vector<AbTestEntry> abTestEntries,
                                std::function<void()> onTestGroupAssign) {
    physicalWidth = engine::Screen::physicalWidth();
    physicalHeight = engine::Screen::physicalHeight();
    physicalDpi = engine::Screen::dpi();
    if (auto* command = hiddenCommand.get()) {
        Ref<SystemService> self(this);
        command->onMatch = [self] {
            if (SystemService* alive = self.get())
                alive->ShowDebugMenu();
        };
    }
    // The game's saves share one writer, so they land in the order asked for and one flush at
    // the end of the run covers them all.
    fileWriter = engine::AsyncFileWriter::Shared();
    firebase = std::make_unique<Pelto::FirebaseWrapper>(fileWriter);

    LoadSaveData();
    bool firstAccess = false;
    if (!_saveData) {
        _saveData = std::make_unique<SaveData>(resolutionSettings.defaultUrpDpi);
        _saveData->firstOpenTime = FormatEnUsGeneralDateTime(std::chrono::system_clock::now());
        firstAccess = true;
    }
    float dpi = UpdateResolution(_saveData->urpDpi, _saveData->msaa);
    if (dpi != _saveData->urpDpi) {
        _saveData->urpDpi = dpi;
        Save();
    }
    if (!_saveData->testGroupAssigned) {
        InitializeAbTests(abTestEntries);
        if (onTestGroupAssign)
            onTestGroupAssign();
    }
    StopLogReports();
    // A service gone by the time a log entry arrives is not called.
    Ref<SystemService> self(this);
    _logSubscription = Log::Subscribe(
        [self](const std::string& logString, const std::string& stackTrace, engine::LogType type) {
            if (SystemService* alive = self.get())
                alive->OnLogReceived(logString, stackTrace, type);
        });
    // The ad start goes first, so that in every frame CoStart sees what it did in that frame.
    if (AdService* ads = adService.get())
        ads->StartCoroutine(ads->CoStart(this, firebase.get()));
    StartCoroutine(CoStart(firstAccess));
}

// A record that cannot be read is replaced by a fresh one; its text is kept beside it, so that
// nothing the player had is gone without a trace.
void SystemService::LoadSaveData() {
    std::string text;
    try {
        text = engine::PlayerPrefs::GetString(kSaveDataKey, "");
        // A record is a few hundred bytes; a damaged one may be anything, and the log gets its start.
        constexpr size_t kShown = 400;
        Log::Info("[SystemService.ManualStart] SaveData: " +
                  (text.size() <= kShown
                       ? text
                       : text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)"));
        _saveData = SaveData::FromJson(text);
        if (_saveData)
            _saveData->Verify(resolutionSettings.defaultUrpDpi);
    } catch (const std::exception& error) {
        Log::Exception(error);
        _saveData.reset();
        engine::PlayerPrefs::SetString(std::string(kSaveDataKey) + ".broken", text);
    }
}

// Analytics start once the ad network is up, as its country decides whether they may; but they
// wait for it only a few seconds (and not at all without an SDK key): events must not pile up in
// memory because ads cannot start. The consent question, when it applies, comes once the ad network
// is up, however late.
Routine SystemService::CoStart(bool firstAccess) {
    Ref<AdService> ads = adService;
    if (!ads) {
        Log::Error("[SystemService.CoStart] no ad service is set; the game goes on without ads");
        InitializeFirebase(false);
        co_return;
    }
    bool keyed = AdNetworkHasKey();
    for (float waited = 0.0f; keyed && ads && !ads->adKeys() && waited < kAdStartPatience;
         waited += Time::unscaledDeltaTime)
        co_yield nullptr;
    if (!ads || !ads->adKeys()) {
        Log::Warning(keyed
                         ? "[SystemService.CoStart] the ad network is not up yet; analytics start without it"
                         : "[SystemService.CoStart] no ad network key; analytics start without ads");
        InitializeFirebase(false);
        co_yield CoWaitForAds(ads.get());
        if (!ads || !ads->adKeys())
            co_return;
        if (firstAccess)
            ads->TryUpdateConversionValue(_saveData->interstitialCount, _saveData->rewardedCount,
                                          _saveData->firstOpenTime);
    } else {
        OnAdsStarted(firstAccess);
    }
    // The player may have answered already, from the settings, while the ad network was starting.
    if (ads->NeedGdprDialog && !_consentDialogUp && !engine::sdk::MaxSdk::IsUserConsentSet())
        co_yield CoShowGdprDialog();
}

// The ad service's start, past the patience of the analytics; without an SDK key it never ends.
Routine SystemService::CoWaitForAds(AdService* ads) {
    Ref<AdService> alive(ads);
    while (alive && !alive->adKeys())
        co_yield nullptr;
}

void SystemService::OnAdsStarted(bool firstAccess) {
    AdService* ads = adService.get();
    if (firstAccess)
        ads->TryUpdateConversionValue(_saveData->interstitialCount, _saveData->rewardedCount,
                                      _saveData->firstOpenTime);
    InitializeFirebase(ads->IsInChina);
}

void SystemService::ShowConsentDialog() {
    if (_consentDialogUp)
        return;
    _consentDialogUp = true;
    StartCoroutine(CoShowGdprDialog());
}

int SystemService::InterstitialIntervalSeconds() const {
    if (!firebase)
        return kDefaultInterstitialInterval;
    return std::max(0, firebase->GetConfigInt(kInterstitialIntervalKey, kDefaultInterstitialInterval));
}

// The dialog covers the game until the player answers; only the answer given is recorded in the
// SDK, and the game waits meanwhile (ConsentPending).
Routine SystemService::CoShowGdprDialog() {
    _consentDialogUp = true;
    auto prefab = Resources::Load<Prefab>(kGdprDialogPath);
    if (!prefab) {
        Log::Error(std::string("[SystemService.CoShowGdprDialog] the dialog template \"") + kGdprDialogPath +
                   "\" is missing; consent stays unasked");
        _consentDialogUp = false;
        co_return;
    }
    GameObject* object = engine::Instantiate(prefab->root(), canvasTransform.get());
    Ref<Pelto::GdprDialog> dialog = object->GetComponent<Pelto::GdprDialog>();
    if (!dialog) {
        Log::Error(std::string("[SystemService.CoShowGdprDialog] \"") + kGdprDialogPath +
                   "\" has no GdprDialog");
        Object::Destroy(object);
        _consentDialogUp = false;
        co_return;
    }
    dialog->ShowBlackScreen();
    co_yield dialog->CoShow();
    bool accepted = dialog->accepted;
    Object::Destroy(object);
    engine::sdk::MaxSdk::SetHasUserConsent(accepted);
    firebase->AddEvent(accepted ? "zp_gdpr_accept" : "zp_gdpr_decline");
    Log::Info(std::string(accepted ? "Accept Gdpr: " : "Decline Gdpr: ") +
              (engine::sdk::MaxSdk::HasUserConsent() ? "True" : "False"));
    _consentDialogUp = false;
}

void SystemService::InitializeFirebase(bool isInChina) {
    firebase->Initialize(false, isInChina);
    Pelto::FirebaseWrapper::PropertyPairs properties;
    const auto& values = _saveData->testGroupValues;
    // The number in the property name is the position in the stored list: the values "on" and "b"
    // become test_group_0 = "on" and test_group_1 = "b".
    for (std::size_t i = 0; i < values.size(); ++i)
        properties.emplace_back("test_group_" + std::to_string(i), values[i]);
    firebase->SetUserProperty(properties);
}

// Play time is real time (slow motion does not slow it) without the time ads are on screen;
// a long stall counts as one maximum frame step.
void SystemService::Update() {
    FollowScreenSize();
    if (_saveData && !AdPlaying())
        _saveData->totalPlayTime += std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
    if (AdService* ads = adService.get())
        ads->ManualUpdate();
}

// Time in the background does not count towards the level's time.
void SystemService::OnApplicationPause(bool paused) {
    if (paused) {
        if (!_inSuspend) {
            _inSuspend = true;
            suspendStartTime = now();
            // A phone may end a paused game without another word: the play time is kept now.
            Save();
        }
    } else if (_inSuspend) {
        _inSuspend = false;
        levelStartTime += now() - suspendStartTime;
    }
}

void SystemService::Save() {
    // Before ManualStart there is nothing to write, and the stored record stays as it is.
    if (!_saveData)
        return;
    engine::PlayerPrefs::SetString(kSaveDataKey, _saveData->ToJson());
    engine::PlayerPrefs::Save();
}

bool SystemService::AdPlaying() const {
    // With no ad service the answer is false, so play time goes on counting.
    AdService* ads = adService.get();
    return ads && ads->Playing;
}
bool SystemService::LastAdShown() const {
    AdService* ads = adService.get();
    return ads && ads->LastAdShown;
}
bool SystemService::LastRewardedReceived() const {
    AdService* ads = adService.get();
    return ads && ads->LastRewardedReceived;
}
bool SystemService::InterstitialReady() const {
    AdService* ads = adService.get();
    return ads && ads->InterstitialReady();
}
bool SystemService::RewardedReady() const {
    AdService* ads = adService.get();
    return ads && ads->RewardedReady();
}

Pelto::SoundManager* SystemService::SoundManager() const {
    if (soundManager)
        return soundManager.get();
    // The search is repeated on each call, since its result is not kept in the field.
    return GetComponentInChildren<Pelto::SoundManager>(true);
}

int SystemService::ScreenWidth() const {
    // Rounded up, so a fraction still counts as a pixel: a scale of 0.5 on 1081 pixels gives 541.
    return static_cast<int>(std::ceil(renderScale * static_cast<float>(physicalWidth)));
}
int SystemService::ScreenHeight() const {
    return static_cast<int>(std::ceil(renderScale * static_cast<float>(physicalHeight)));
}
float SystemService::ScreenDpi() const {
    // The density shrinks with the pixel count, so physical lengths stay the same: 400 dpi at a
    // scale of 0.5 is 200 dpi.
    return physicalDpi * renderScale;
}

bool SystemService::HasVibrator() const {
    // Tells about the device alone; the user's switch is answered by VibrationEnabled.
    return HyperCasual::Vibrator::Instance().Enabled;
}

// Before the record is loaded the switch reads as a new record's: on.
bool SystemService::VibrationEnabled() const {
    return !_saveData || _saveData->vibrationEnabled;
}

void SystemService::SetEnableVibration(bool enabled) {
    // A change asked for before the record exists is dropped, and VibrationEnabled goes on
    // answering true.
    if (!_saveData)
        return;
    _saveData->vibrationEnabled = enabled;
    Save();
}

void SystemService::VibrateWeak() {
    // With the switch off the call ends here, so the counter does not move either.
    if (!VibrationEnabled())
        return;
    HyperCasual::Vibrator::Instance().VibrateWeak();
    ++_weakVibrations;
}

void SystemService::VibrateStrong() {
    // The same switch governs both strengths, but each has its own counter.
    if (!VibrationEnabled())
        return;
    HyperCasual::Vibrator::Instance().VibrateStrong();
    ++_strongVibrations;
}

}  // namespace Pelto::HyperCasual
