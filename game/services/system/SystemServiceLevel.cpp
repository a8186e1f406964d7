// The system service's level analytics and ad routines.
#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "services/ads/AdService.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"
#include "services/system/SaveData.h"
#include "services/system/StoreReview.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {

using Param = Pelto::FirebaseWrapper::Param;
using EventType = Pelto::FirebaseWrapper::EventType;

void SystemService::OnLevelStart() {
    levelStartTime = now();
    levelStartFrame = Time::frameCount;
    if (firebase && _saveData)
        firebase->AddEvent(EventType::LevelStart, {Param("total_play_time", _saveData->totalPlayTime)});
}

void SystemService::OnLevelEnd() {
    ReportLevelEnd("LevelEnd: t=", false);
}

void SystemService::OnLevelFail() {
    ReportLevelEnd("LevelFail: t=", true);
}

// The level's real time without time in the background, and its average frame time: in seconds
// for analytics, in milliseconds for the log and the resolution.
void SystemService::ReportLevelEnd(const char* logPrefix, bool failed) {
    double t = std::chrono::duration<double>(now() - levelStartTime).count();
    // A level always lasts at least a frame; a zero count would report infinities.
    int f = std::max(1, Time::frameCount - levelStartFrame);
    double m = t * 1000.0 / f;
    Log::Info(fmt::format("{}{:.3f} avgFrameTime={:.2f}", logPrefix, t, m));
    if (firebase && _saveData) {
        std::vector<Param> parameters{Param("level_time", t), Param("avg_frame_time", t / f),
                                      Param("total_play_time", _saveData->totalPlayTime)};
        if (failed)
            firebase->AddEvent("zp_level_fail", std::move(parameters));
        else
            firebase->AddEvent(EventType::LevelEnd, std::move(parameters));
    }
    TryChangeResolution(m);
    // The play time of the attempt is kept at once, not only when something else saves the record.
    Save();
}

// Once per installation, the first interstitial after enough play asks for a store review instead.
Routine SystemService::CoShowInterstitial() {
    if (_saveData && !_saveData->reviewRequested && _saveData->totalPlayTime >= reviewRequestTimeInSeconds) {
        co_yield Pelto::StoreReview::CoRequestReview();
        _saveData->reviewRequested = true;
        Save();
        co_return;
    }
    if (AdService* ads = adService.get())
        co_yield ads->CoShowInterstitial();
}

Routine SystemService::CoShowRewarded() {
    if (AdService* ads = adService.get())
        co_yield ads->CoShowRewarded();
}

void SystemService::LoadRewarded() {
    if (AdService* ads = adService.get())
        ads->LoadRewarded();
}

void SystemService::ShowMediationDebugger() {
    if (AdService* ads = adService.get())
        ads->ShowMediationDebugger();
}

void SystemService::OnInterstitialAdEnd() {
    if (!_saveData)
        return;
    ++_saveData->interstitialCount;
    Save();
    if (AdService* ads = adService.get())
        ads->TryUpdateConversionValue(_saveData->interstitialCount, _saveData->rewardedCount,
                                      _saveData->firstOpenTime);
}

void SystemService::OnRewardedAdEnd() {
    if (!_saveData)
        return;
    ++_saveData->rewardedCount;
    Save();
    if (AdService* ads = adService.get())
        ads->TryUpdateConversionValue(_saveData->interstitialCount, _saveData->rewardedCount,
                                      _saveData->firstOpenTime);
}

}  // namespace Pelto::HyperCasual
