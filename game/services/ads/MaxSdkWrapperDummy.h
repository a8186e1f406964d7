#pragma once

#include <optional>
#include <string>

#include "Engine.h"
#include "engine/ui/EventHandlers.h"
#include "services/ads/MaxSdkWrapperBase.h"

namespace engine {
class Image;
}

namespace Pelto {

class MaxSdkWrapperDummy;

// Passes a tap on one region of the imitation ad to the imitation.
class MaxSdkWrapperDummyClickHandler : public Behaviour, public engine::IPointerClickHandler {
public:
    MaxSdkWrapperDummy* parent = nullptr;
    int id = 0;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// An on-screen imitation of the ad SDK for runs without it: a red half-transparent rectangle
// stands for an ad, a strip at the bottom for the banner; loads take 0.5 to 3 seconds and
// sometimes fail, shows sometimes fail, rewards are sometimes withheld. It reports through the
// callbacks like the real wrapper.
class MaxSdkWrapperDummy : public MaxSdkWrapperBase {
public:
    enum class LoadState { None = 0, Loading = 1, Ready = 2 };

    static constexpr int regionIdMain = 0;
    static constexpr int regionIdBanner = 1;
    static constexpr float loadFailureProbability = 0.05f;
    static constexpr float displayFailureProbability = 0.05f;
    static constexpr float rewardAcceptProbability = 0.95f;

    MaxSdkWrapperDummy(Callbacks callbacks, Transform* parentTransform, std::optional<bool> needsGdprConsent);

    void Start() override;
    bool StartBanner() override;
    void HideBanner() override;
    bool SdkReady() override;
    std::optional<bool> NeedsGdprConsent() const override { return needsGdprConsent; }
    bool InterstitialReady() override { return interstitialLoadState == LoadState::Ready; }
    bool RewardedReady() override { return rewardedLoadState == LoadState::Ready; }
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;
    void Update() override;
    void OnClick(int id);

    Ref<GameObject> canvas;
    Ref<engine::Image> image;
    Ref<engine::Image> bannerImage;
    std::optional<bool> needsGdprConsent;
    Ref<Transform> parentTransform;
    LoadState interstitialLoadState = LoadState::None;
    LoadState rewardedLoadState = LoadState::None;
    float interstitialLoadTimer = 0.0f;
    float rewardedLoadTimer = 0.0f;
    bool interstitialRequested = false;
    bool rewardedRequested = false;
    float startTimer = 0.0f;
    float endTimer = 0.0f;
    // Shortens a rewarded ad to a tenth of a second (for checks that skip through ads).
    bool forSkip = false;
    bool sdkReady = false;

private:
    float Uniform();
    void UpdateLoad(LoadState& state, float& timer, const Callback& onFailed, const char* loadedText,
                    float dt);
    static const char* Name(LoadState state);
};

}  // namespace Pelto
