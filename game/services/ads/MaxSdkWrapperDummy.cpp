/*
 * Imitates ads with frame-driven countdowns: a load runs down to ready or failed, a Show call
 * marks a ready ad as requested, and Update takes it through a start delay and a time on screen
 * while making the callbacks. SdkReady must be polled until it returns true, because Update does
 * nothing before that. Both ad kinds have their own load state but share one image and one pair of
 * show timers. No revenue or banner-loaded callback is made here.
 */
#include "services/ads/MaxSdkWrapperDummy.h"

#include "engine/runtime/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "random/GameRandom.h"

namespace Pelto {
namespace {

// Drawn over everything.
constexpr int kSortingOrder = 32767;

// The anchors are fractions of the parent and sizeDelta is zero, so the region fills exactly the
// anchored part: 0.1 to 0.9 on both axes covers the middle 80 percent of the width and height.
engine::Image* Region(GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 pivot, MaxSdkWrapperDummy* dummy, int id) {
    auto* object = GameObject::Create(name, parent->scene());
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = engine::RectTransform::Of(object);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    auto* image = object->AddComponent<engine::Image>();
    image->color = Color(1.0f, 0.0f, 0.0f, 0.5f);
    auto* handler = object->AddComponent<MaxSdkWrapperDummyClickHandler>();
    handler->parent = dummy;
    handler->id = id;
    object->SetActive(false);
    return image;
}

void SetShown(const Ref<engine::Image>& image, bool shown) {
    if (image)
        image->gameObject()->SetActive(shown);
}

}  // namespace

void MaxSdkWrapperDummyClickHandler::OnPointerClick(engine::PointerEventData&) {
    if (parent)
        parent->OnClick(id);
}

MaxSdkWrapperDummy::MaxSdkWrapperDummy(Callbacks callbacks_, Transform* parentTransform_,
                                       std::optional<bool> needsGdprConsent_)
    : parentTransform(parentTransform_) {
    callbacks = std::move(callbacks_);
    // When offline, the argument is dropped and needsGdprConsent stays empty, neither yes nor no.
    if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable)
        needsGdprConsent = needsGdprConsent_;
}

void MaxSdkWrapperDummy::Start() {
    auto* root = GameObject::Create("dummyAdCanvas", parentTransform ? parentTransform->scene() : nullptr);
    if (parentTransform)
        root->transform()->SetParent(parentTransform.get(), false);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    canvas = root;
    image = Region(root, "dummyAdImage", {0.1f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.5f}, this, regionIdMain);
    bannerImage =
        Region(root, "dummyBannerImage", {0.0f, 0.0f}, {1.0f, 0.1f}, {0.5f, 0.0f}, this, regionIdBanner);
}

bool MaxSdkWrapperDummy::StartBanner() {
    SetShown(bannerImage, true);
    return true;
}

void MaxSdkWrapperDummy::HideBanner() {
    Log::Info("Disable banner");
    SetShown(bannerImage, false);
}

float MaxSdkWrapperDummy::Uniform() {
    // Every chance the imitation takes comes from the game's draws.
    return GameRandom::Value();
}

bool MaxSdkWrapperDummy::SdkReady() {
    // Each poll has a 1 percent chance to succeed, so readiness takes about 100 calls on average;
    // after that the flag stays set.
    if (!sdkReady && Uniform() < 0.01f)
        sdkReady = true;
    return sdkReady;
}

const char* MaxSdkWrapperDummy::Name(LoadState state) {
    switch (state) {
        case LoadState::Loading:
            return "Loading";
        case LoadState::Ready:
            return "Ready";
        case LoadState::None:
            break;
    }
    return "None";
}

void MaxSdkWrapperDummy::LoadInterstitial() {
    // A load starts only from None: a call while one is running, or while an ad is ready, leaves
    // the state and timer as they were.
    if (interstitialLoadState != LoadState::None) {
        Log::Error(std::string("MaxSdkWrapperDummy.LoadInterstitial : busy! ") + Name(interstitialLoadState));
        return;
    }
    interstitialLoadState = LoadState::Loading;
    // A draw of 0.4 gives 0.5 + 0.4 * 2.5 = 1.5 seconds.
    interstitialLoadTimer = 0.5f + Uniform() * 2.5f;
}

void MaxSdkWrapperDummy::LoadRewarded() {
    if (rewardedLoadState != LoadState::None) {
        Log::Error(std::string("MaxSdkWrapperDummy.LoadRewarded : busy! ") + Name(rewardedLoadState));
        return;
    }
    rewardedLoadState = LoadState::Loading;
    rewardedLoadTimer = 0.5f + Uniform() * 2.5f;
}

void MaxSdkWrapperDummy::ShowInterstitial() {
    // A request made before the ad is ready is dropped, not kept for later, and no callback
    // reports it.
    if (InterstitialReady())
        interstitialRequested = true;
}

void MaxSdkWrapperDummy::ShowRewarded() {
    if (RewardedReady())
        rewardedRequested = true;
}

void MaxSdkWrapperDummy::UpdateLoad(LoadState& state, float& timer, const Callback& onFailed,
                                    const char* loadedText, float dt) {
    if (state != LoadState::Loading)
        return;
    timer -= dt;
    if (timer > 0.0f)
        return;
    if (Uniform() < loadFailureProbability) {
        // The state returns to None before the callback, so a handler may start the next load at
        // once; nothing here overwrites it afterwards.
        state = LoadState::None;
        Call(onFailed);
        return;
    }
    Log::Info(loadedText);
    state = LoadState::Ready;
}

void MaxSdkWrapperDummy::Update() {
    if (!sdkReady)
        return;
    float dt = Time::unscaledDeltaTime;
    UpdateLoad(interstitialLoadState, interstitialLoadTimer, callbacks.OnInterstitialLoadFailed,
               "Dummy Interstitial Loaded.", dt);
    UpdateLoad(rewardedLoadState, rewardedLoadTimer, callbacks.OnRewardedLoadFailed, "Dummy Rewarded Loaded.",
               dt);

    // One branch runs per frame. Both timers are set together, and the else holds endTimer still
    // until startTimer has run out, so an interstitial waits about 0.5 seconds and then stays for
    // about 2 more.
    if (startTimer > 0.0f) {
        startTimer -= dt;
        if (startTimer < 0.0f) {
            Call(interstitialRequested ? callbacks.OnInterstitialDisplayed : callbacks.OnRewardedDisplayed);
            SetShown(image, true);
        }
    } else if (endTimer > 0.0f) {
        endTimer -= dt;
        if (endTimer <= 0.0f) {
            SetShown(image, false);
            if (interstitialRequested) {
                Call(callbacks.OnInterstitialHidden);
            } else {
                // The reward is reported before the ad is hidden, so a listener knows by then
                // whether it was earned.
                if (Uniform() < rewardAcceptProbability)
                    Call(callbacks.OnRewardedReceivedReward);
                Call(callbacks.OnRewardedHidden);
            }
            interstitialRequested = false;
            rewardedRequested = false;
        }
    } else if (interstitialRequested && interstitialLoadState == LoadState::Ready) {
        // The loaded ad is used up before the display outcome is drawn, so a failed display also
        // needs a new load.
        interstitialLoadState = LoadState::None;
        if (Uniform() < displayFailureProbability) {
            Call(callbacks.OnInterstitialFailedToDisplay);
            interstitialRequested = false;
        } else {
            startTimer = 0.5f;
            endTimer = 2.0f;
        }
    } else if (rewardedRequested && rewardedLoadState == LoadState::Ready) {
        rewardedLoadState = LoadState::None;
        if (Uniform() < displayFailureProbability) {
            Call(callbacks.OnRewardedFailedToDisplay);
            rewardedRequested = false;
        } else {
            startTimer = forSkip ? 0.1f : 1.0f;
            endTimer = forSkip ? 0.1f : 2.0f;
        }
    }
}

void MaxSdkWrapperDummy::OnClick(int id) {
    if (id == regionIdMain) {
        if (interstitialRequested)
            Call(callbacks.OnInterstitialClicked);
        else if (rewardedRequested)
            Call(callbacks.OnRewardedClicked);
    } else if (id == regionIdBanner) {
        Call(callbacks.OnBannerClicked);
    }
}

}  // namespace Pelto
