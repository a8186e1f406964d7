/*
 * Simulates an ad network inside the process: one shared state holds the settings, the ad units,
 * the banners and the ad on screen. Public calls mostly check, record a request and start a timer;
 * Update then runs the timers down and invokes most of the events. The SDK needs a key, then
 * InitializeSdk, then updates until it is initialised, before it accepts loads or banners. A
 * full-screen ad goes from Load through UpdateLoads to ready, from Show through UpdateShowing to
 * the screen, and leaves by FinishShowing. Chance outcomes draw on one seeded generator, so they
 * depend on the seed and on the order of calls.
 */
#include "engine/sdk/MaxSdk.h"

#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "AdViews.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PlayerPrefs.h"

namespace engine::sdk {
namespace {

// Consent lives in PlayerPrefs under this key, not in SdkState, so Reset leaves it as it was.
constexpr const char* kConsentKey = "engine.sdk.MaxSdk.hasUserConsent";
constexpr const char* kNetworkName = "Simulated";
// A banner without fill asks again after this long.
constexpr float kBannerRetryDelay = 10.0f;

// Part of the key of a unit, so the same id can be held once as an interstitial and once as a
// rewarded ad.
enum class Format { Interstitial, Rewarded };

const char* FormatName(Format format) {
    return format == Format::Interstitial ? "INTER" : "REWARDED";
}

// Returns the public event object itself, not a copy, so the handlers the game subscribed are the
// ones invoked.
FullScreenAdEvents& EventsOf(Format format) {
    return format == Format::Interstitial ? MaxSdk::Interstitial : MaxSdk::Rewarded;
}

// One full-screen ad unit: nothing, a load under way (its outcome due when the timer runs out),
// or an ad held ready.
struct FullScreenUnit {
    // Load moves Idle to Loading, UpdateLoads moves Loading to Ready or back to Idle, and Show
    // uses up a Ready ad and returns it to Idle.
    enum class State { Idle, Loading, Ready };
    State state = State::Idle;
    float timer = 0.0f;
    // Decided when the load starts and held back until the timer runs out; losing the network
    // halfway does not change it.
    std::optional<ErrorInfo> loadError;
};

// Loading and visibility are independent: a banner can be shown before it has loaded, and goes on
// loading while hidden.
struct BannerUnit {
    bool loaded = false;
    bool shown = false;
    // Stays true through hiding and showing again, so a banner pays once in its life.
    bool revenuePaid = false;
    float loadTimer = 0.0f;
    Color background = Color::white();
    BannerView view;
};

// The ad on screen: opening (its display or its failure is due in the next update), then shown.
struct ShowingAd {
    std::string adUnitId;
    Format format = Format::Interstitial;
    std::string placement;
    bool opened = false;
    std::optional<ErrorInfo> displayError;
    // Seconds on screen, counted from the update after the one that opened the ad.
    float elapsed = 0.0f;
};

struct SdkState {
    AdNetworkSettings settings;
    // Must stay below settings: members are initialised in order of declaration, and this one
    // reads the seed.
    std::mt19937_64 random{settings.seed};
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    float initializationTimer = 0.0f;
    std::map<std::pair<Format, std::string>, FullScreenUnit> units;
    std::map<std::string, BannerUnit> banners;
    // Set from Show on, before the ad is visible, so a second Show is refused even in between.
    std::optional<ShowingAd> showing;
    FullScreenAdView adView;
    DebuggerView debuggerView;
};

SdkState& State() {
    static SdkState state;
    return state;
}

// Certain outcomes return without a draw, so a rate of 0 or 1 does not shift the random sequence
// the other rates see.
bool Chance(float probability) {
    if (probability >= 1.0f)
        return true;
    if (probability <= 0.0f)
        return false;
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // The draw lies from 0 up to but not including 1: a probability of 0.3 succeeds for 0.29 and
    // fails for 0.3.
    return uniform(State().random) < probability;
}

bool Offline() {
    return Application::internetReachability() == NetworkReachability::NotReachable;
}

// Ad unit ids are identifiers of the game's account: logs and screens show only their end.
std::string Masked(const std::string& id) {
    // The end of so short an id would be the whole id, so it is starred out: "ab12" gives "****",
    // while "abcdef" gives "...cdef".
    if (id.size() <= 4)
        return std::string(id.size(), '*');
    return "..." + id.substr(id.size() - 4);
}

// Reads the consent at the time of the call, so a change shows in the next info built, even for an
// ad already loaded.
AdInfo InfoOf(const std::string& adUnitId, const char* format, const std::string& placement, double revenue) {
    return AdInfo{adUnitId, format, kNetworkName, placement, revenue, MaxSdk::HasUserConsent()};
}

// The outcome of a load that starts now: an error, or none for an ad.
std::optional<ErrorInfo> LoadOutcome() {
    // Checked before the fill rate, so an offline load uses no random number.
    if (Offline())
        return ErrorInfo{MaxSdk::kNoNetwork, "No internet connection"};
    if (!Chance(State().settings.fillRate))
        return ErrorInfo{MaxSdk::kNoFill, "No fill"};
    return std::nullopt;
}

// Reports nothing to the caller: the outcome arrives as an event from UpdateLoads, even with a
// latency of zero. A unit already loading or ready is left alone, without a second event.
void Load(Format format, const std::string& adUnitId) {
    SdkState& state = State();
    if (!state.initialized) {
        Log::Error(std::string("[MaxSdk] load of an ad before the SDK is initialised (") +
                   FormatName(format) + " " + Masked(adUnitId) + ")");
        return;
    }
    // The first load of an id creates its unit here, in the Idle state.
    FullScreenUnit& unit = state.units[{format, adUnitId}];
    if (unit.state != FullScreenUnit::State::Idle)
        return;
    unit.state = FullScreenUnit::State::Loading;
    unit.timer = state.settings.loadLatency;
    unit.loadError = LoadOutcome();
    EnsureFrameDriver();
}

bool Ready(Format format, const std::string& adUnitId) {
    SdkState& state = State();
    // Looks up without inserting; the index operator would create an idle unit for each id asked
    // about, and the debugger would list it.
    auto found = state.units.find({format, adUnitId});
    return found != state.units.end() && found->second.state == FullScreenUnit::State::Ready;
}

void Show(Format format, const std::string& adUnitId, const std::string& placement) {
    SdkState& state = State();
    ShowingAd ad;
    ad.adUnitId = adUnitId;
    ad.format = format;
    ad.placement = placement;
    // Returns before the requested unit is touched, so an ad held ready there can still be shown
    // later.
    if (state.showing) {
        ad.displayError = ErrorInfo{MaxSdk::kDisplayFailed, "Another ad is already showing"};
        // Reported at once: the ad on screen stays as it is.
        EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, *ad.displayError,
                                                       InfoOf(adUnitId, FormatName(format), placement, 0.0));
        return;
    }
    if (!Ready(format, adUnitId))
        ad.displayError = ErrorInfo{MaxSdk::kNotReady, "Ad not ready"};
    else {
        // Used up before the failure is drawn: a failed display costs the ad too, and the game has
        // to load again.
        state.units[{format, adUnitId}].state = FullScreenUnit::State::Idle;
        if (Chance(state.settings.displayFailureRate))
            ad.displayError = ErrorInfo{MaxSdk::kDisplayFailed, "Simulated display failure"};
    }
    // A failure is stored here as well, so that UpdateShowing reports it and the caller gets no
    // event from inside Show.
    state.showing = std::move(ad);
    EnsureFrameDriver();
}

std::string Countdown(const ShowingAd& ad, const AdNetworkSettings& settings) {
    if (settings.adDuration <= 0.0f)
        return "Close the ad to go on";
    float left = settings.adDuration - ad.elapsed;
    char text[64];
    // Adding 0.999 before the cast rounds up: with 4.5 s left, 5.499 becomes 5, and with 0.8 s
    // left, 1.799 becomes 1, so the count does not reach 0 while a visible part of a second
    // remains.
    std::snprintf(text, sizeof text, "Closes in %d s", static_cast<int>(left + 0.999f));
    return text;
}

// Shared end of an ad that ran out and one closed by CloseAd; an ad must be showing. State and
// view are cleared before any event, so a handler can show the next ad at once.
void FinishShowing(bool watchedToTheEnd) {
    SdkState& state = State();
    ShowingAd ad = std::move(*state.showing);
    state.showing.reset();
    state.adView.Close();
    FullScreenAdEvents& events = EventsOf(ad.format);
    AdInfo info =
        InfoOf(ad.adUnitId, FormatName(ad.format), ad.placement, state.settings.revenuePerImpression);
    // The reward comes before the hidden event, so a game that resumes on hidden already knows of
    // it. Interstitials stop at the first test and draw no random number.
    if (ad.format == Format::Rewarded && watchedToTheEnd && Chance(state.settings.rewardRate))
        events.OnAdReceivedRewardEvent.Invoke(ad.adUnitId, Reward{"coins", 1}, info);
    events.OnAdHiddenEvent.Invoke(ad.adUnitId, info);
}

// The first update after Show settles whether the ad opens or fails; later ones add time until it
// ends.
void UpdateShowing(float dt) {
    SdkState& state = State();
    if (!state.showing)
        return;
    ShowingAd& ad = *state.showing;
    FullScreenAdEvents& events = EventsOf(ad.format);
    AdInfo info =
        InfoOf(ad.adUnitId, FormatName(ad.format), ad.placement, state.settings.revenuePerImpression);
    if (!ad.opened) {
        if (ad.displayError) {
            // Copied because the reset on the next line destroys the ad that holds it; the id
            // comes from info for the same reason.
            ErrorInfo error = *ad.displayError;
            state.showing.reset();
            events.OnAdDisplayFailedEvent.Invoke(info.adUnitIdentifier, error, info);
            return;
        }
        // Set before the events, so IsShowingFullScreenAd is already true inside their handlers.
        ad.opened = true;
        std::string title = ad.format == Format::Interstitial ? "Interstitial ad" : "Rewarded ad";
        state.adView.Open(MaxSdk::HasUserConsent() ? title : title + " (non-personalised)");
        state.adView.SetStatus(Countdown(ad, state.settings));
        // The id is taken from info, not from ad: with a close button delay of 0 a handler may
        // call CloseAd, which destroys ad. Nothing below reads ad again.
        events.OnAdDisplayedEvent.Invoke(info.adUnitIdentifier, info);
        events.OnAdRevenuePaidEvent.Invoke(info.adUnitIdentifier, info);
        return;
    }
    ad.elapsed += dt;
    const AdNetworkSettings& settings = state.settings;
    // A duration of zero or less never ends the ad by itself; it then stays until CloseAd.
    if (settings.adDuration > 0.0f && ad.elapsed >= settings.adDuration) {
        FinishShowing(true);
        return;
    }
    state.adView.SetStatus(Countdown(ad, settings));
    // A negative delay means no close button at all. IsCloseButtonShown repeats this condition, so
    // the two must change together.
    state.adView.SetCloseButtonShown(settings.closeButtonDelay >= 0.0f &&
                                     ad.elapsed >= settings.closeButtonDelay);
}

void UpdateLoads(float dt) {
    SdkState& state = State();
    // Outcomes are collected first: a handler may start another load.
    std::vector<std::pair<std::pair<Format, std::string>, std::optional<ErrorInfo>>> due;
    for (auto& [key, unit] : state.units) {
        if (unit.state != FullScreenUnit::State::Loading)
            continue;
        // With a latency of 1.0 s and frames of 0.4 s, the timer reads 0.6, 0.2 and -0.2, so the
        // load is due in the third update.
        unit.timer -= dt;
        if (unit.timer > 0.0f)
            continue;
        // Changed before any event goes out, so a failure handler finds its unit Idle and can load
        // again straight away.
        unit.state = unit.loadError ? FullScreenUnit::State::Idle : FullScreenUnit::State::Ready;
        due.push_back({key, unit.loadError});
    }
    for (auto& [key, error] : due) {
        const auto& [format, adUnitId] = key;
        if (error)
            EventsOf(format).OnAdLoadFailedEvent.Invoke(adUnitId, *error);
        else
            EventsOf(format).OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId, FormatName(format), "", 0.0));
    }
}

void UpdateBanners(float dt) {
    SdkState& state = State();
    // A handler may create a banner during this loop: inserting into a std::map keeps the iterator
    // and the references valid.
    for (auto& [adUnitId, banner] : state.banners) {
        if (!banner.loaded) {
            banner.loadTimer -= dt;
            if (banner.loadTimer > 0.0f)
                continue;
            // Unlike a full-screen load, the outcome is drawn when the timer runs out, so the
            // network state of that moment counts.
            std::optional<ErrorInfo> error = LoadOutcome();
            if (error) {
                // Banners retry by themselves, whereas a failed full-screen unit waits for the
                // game to call Load.
                banner.loadTimer = kBannerRetryDelay;
                MaxSdk::Banner.OnAdLoadFailedEvent.Invoke(adUnitId, *error);
                continue;
            }
            banner.loaded = true;
            MaxSdk::Banner.OnAdLoadedEvent.Invoke(adUnitId, InfoOf(adUnitId, "BANNER", "", 0.0));
        }
        // Revenue needs both loaded and shown, in either order; a banner shown early pays in the
        // same update that loads it.
        if (banner.shown && !banner.revenuePaid) {
            banner.revenuePaid = true;
            MaxSdk::Banner.OnAdRevenuePaidEvent.Invoke(
                adUnitId, InfoOf(adUnitId, "BANNER", "", state.settings.revenuePerImpression));
        }
    }
}

// Null for an unknown id. The pointer stays valid while other banners are added, until Reset
// clears the map.
BannerUnit* FindBanner(const std::string& adUnitId) {
    auto found = State().banners.find(adUnitId);
    return found == State().banners.end() ? nullptr : &found->second;
}

}  // namespace

// Restarts the random sequence. Loads under way keep their timer and outcome, but an ad on screen
// follows the new duration and close delay from its next update.
void MaxSdk::Configure(const AdNetworkSettings& settings) {
    State().settings = settings;
    State().random.seed(settings.seed);
}

void MaxSdk::Reseed(std::uint64_t stream) {
    // Stream 0 gives the configured seed itself. The product wraps at 64 bits and, the factor
    // being odd, different streams always give different seeds.
    State().random.seed(State().settings.seed ^ (stream * 0x9e3779b97f4a7c15ull));
}

const AdNetworkSettings& MaxSdk::settings() {
    return State().settings;
}

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    State().sdkKey = sdkKey;
}

// Only starts the timer; the state changes and the event fires in Update. A call while one is
// pending is ignored and does not restart the wait.
void MaxSdk::InitializeSdk() {
    SdkState& state = State();
    if (state.sdkKey.empty()) {
        Log::Error("[MaxSdk] no SDK key: the SDK cannot be initialised");
        return;
    }
    if (state.initializing)
        return;
    state.initializing = true;
    // Asked again once initialised, the SDK reports its configuration again in the next update.
    state.initializationTimer = state.initialized ? 0.0f : state.settings.initializationDelay;
    EnsureFrameDriver();
}

bool MaxSdk::IsInitialized() {
    return State().initialized;
}

SdkConfiguration MaxSdk::GetSdkConfiguration() {
    const SdkState& state = State();
    // Until then the caller gets a default configuration, not the configured country and dialog
    // state.
    if (!state.initialized)
        return {};
    return {state.settings.countryCode, state.settings.consentDialogState};
}

// A refusal is stored as 0 rather than by removing the key, which keeps it apart from a question
// never asked; see IsUserConsentSet.
void MaxSdk::SetHasUserConsent(bool hasUserConsent) {
    PlayerPrefs::SetInt(kConsentKey, hasUserConsent ? 1 : 0);
    PlayerPrefs::Save();
}

bool MaxSdk::HasUserConsent() {
    // A missing key reads as 0, so a player not yet asked counts as not consenting.
    return PlayerPrefs::GetInt(kConsentKey, 0) == 1;
}

bool MaxSdk::IsUserConsentSet() {
    return PlayerPrefs::HasKey(kConsentKey);
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(Format::Interstitial, adUnitId);
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
    return Ready(Format::Interstitial, adUnitId);
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(Format::Interstitial, adUnitId, placement);
}
void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(Format::Rewarded, adUnitId);
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
    return Ready(Format::Rewarded, adUnitId);
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(Format::Rewarded, adUnitId, placement);
}

// Starts loading but shows nothing until ShowBanner. The position is accepted and ignored.
void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition) {
    SdkState& state = State();
    if (!state.initialized) {
        Log::Error("[MaxSdk] banner created before the SDK is initialised (" + Masked(adUnitId) + ")");
        return;
    }
    // Creating the same banner again keeps its load progress, colour and visibility.
    if (state.banners.count(adUnitId))
        return;
    state.banners[adUnitId].loadTimer = state.settings.loadLatency;
    EnsureFrameDriver();
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (BannerUnit* banner = FindBanner(adUnitId)) {
        // Kept even while the banner is hidden, because ShowBanner opens the view with this
        // colour.
        banner->background = color;
        banner->view.SetBackground(color);
    }
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    BannerUnit* banner = FindBanner(adUnitId);
    if (!banner || banner->shown)
        return;
    banner->shown = true;
    // Opens at once, loaded or not; only the revenue waits for the load.
    banner->view.Open(banner->background);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    BannerUnit* banner = FindBanner(adUnitId);
    if (!banner || !banner->shown)
        return;
    banner->shown = false;
    banner->view.Close();
}

// Lists a snapshot taken now: loads that finish later do not change the lines until it is opened
// again.
void MaxSdk::ShowMediationDebugger() {
    SdkState& state = State();
    const AdNetworkSettings& settings = state.settings;
    std::vector<std::string> lines;
    // Says only whether a key is set, so the key itself stays off the screen.
    lines.push_back(std::string("SDK key: ") + (state.sdkKey.empty() ? "missing" : "set"));
    lines.push_back(std::string("Initialized: ") + (state.initialized ? "yes" : "no"));
    lines.push_back("Country: " + settings.countryCode);
    lines.push_back(std::string("Consent dialog: ") + ToString(settings.consentDialogState));
    lines.push_back(std::string("User consent: ") + (!IsUserConsentSet() ? "not set"
                                                     : HasUserConsent()  ? "given"
                                                                         : "refused"));
    lines.push_back(std::string("Network: ") + (Offline() ? "not reachable" : "reachable"));
    char figures[160];
    // Rates are fractions shown as percentages: a fill rate of 0.85 prints as "Fill 85%".
    std::snprintf(figures, sizeof figures, "Fill %.0f%%  latency %.1f s  display failures %.0f%%",
                  settings.fillRate * 100.0f, settings.loadLatency, settings.displayFailureRate * 100.0f);
    lines.push_back(figures);
    for (const auto& [key, unit] : state.units) {
        const char* status = unit.state == FullScreenUnit::State::Ready     ? "ready"
                             : unit.state == FullScreenUnit::State::Loading ? "loading"
                                                                            : "idle";
        lines.push_back(std::string(FormatName(key.first)) + " " + Masked(key.second) + ": " + status);
    }
    for (const auto& [adUnitId, banner] : state.banners)
        lines.push_back("BANNER " + Masked(adUnitId) + ": " + (banner.loaded ? "loaded" : "loading") +
                        (banner.shown ? ", shown" : ""));
    state.debuggerView.Open(lines);
    Log::Info("[MaxSdk] mediation debugger opened");
}

void MaxSdk::Update(float unscaledDeltaTime) {
    SdkState& state = State();
    if (state.initializing) {
        state.initializationTimer -= unscaledDeltaTime;
        if (state.initializationTimer <= 0.0f) {
            // Both flags change before the event, so a handler can load ads or ask for
            // initialisation again.
            state.initializing = false;
            state.initialized = true;
            OnSdkInitializedEvent.Invoke(GetSdkConfiguration());
        }
    }
    if (!state.initialized)
        return;
    // The order lets steps chain within one update: an ad shown from its loaded handler opens in
    // the UpdateShowing that follows.
    UpdateLoads(unscaledDeltaTime);
    UpdateShowing(unscaledDeltaTime);
    UpdateBanners(unscaledDeltaTime);
}

bool MaxSdk::IsShowingFullScreenAd() {
    // An ad still waiting to open, or about to fail, does not count as showing.
    return State().showing && State().showing->opened;
}

bool MaxSdk::IsCloseButtonShown() {
    const SdkState& state = State();
    return IsShowingFullScreenAd() && state.settings.closeButtonDelay >= 0.0f &&
           state.showing->elapsed >= state.settings.closeButtonDelay;
}

// The ad stays open after a click, and each further click raises the event again.
void MaxSdk::ClickAd() {
    SdkState& state = State();
    if (!IsShowingFullScreenAd())
        return;
    const ShowingAd& ad = *state.showing;
    EventsOf(ad.format).OnAdClickedEvent.Invoke(
        ad.adUnitId, InfoOf(ad.adUnitId, FormatName(ad.format), ad.placement, 0.0));
}

void MaxSdk::CloseAd() {
    SdkState& state = State();
    if (!IsCloseButtonShown())
        return;
    // Without a duration of its own the ad counts as watched once its close button is there.
    bool watched = state.settings.adDuration <= 0.0f || state.showing->elapsed >= state.settings.adDuration;
    // With a duration of 30 s and a close delay of 5 s, closing at 12 s gives no reward, though
    // the hidden event still comes.
    FinishShowing(watched);
}

bool MaxSdk::IsBannerShown(const std::string& adUnitId) {
    const BannerUnit* banner = FindBanner(adUnitId);
    return banner && banner->shown;
}

Color MaxSdk::BannerBackgroundColor(const std::string& adUnitId) {
    const BannerUnit* banner = FindBanner(adUnitId);
    // White is also the colour a new banner starts with, so an unknown id looks the same as one
    // never coloured.
    return banner ? banner->background : Color::white();
}

int MaxSdk::BannerCount() {
    return static_cast<int>(State().banners.size());
}

bool MaxSdk::IsMediationDebuggerShown() {
    return State().debuggerView.open();
}

void MaxSdk::CloseMediationDebugger() {
    State().debuggerView.Close();
}

// Returns to the starting state without raising events, even for an ad on screen. The views are
// closed first, while the banners that own them still exist.
void MaxSdk::Reset() {
    SdkState& state = State();
    state.adView.Close();
    state.debuggerView.Close();
    for (auto& [id, banner] : state.banners)
        banner.view.Close();
    RemoveFrameDriver();
    state.settings = AdNetworkSettings{};
    state.random.seed(state.settings.seed);
    state.sdkKey.clear();
    state.initializing = state.initialized = false;
    state.units.clear();
    state.banners.clear();
    state.showing.reset();
    OnSdkInitializedEvent.Clear();
    // Fresh event objects replace the old ones and drop their handlers, so the game has to
    // subscribe again after a reset.
    Interstitial = FullScreenAdEvents{};
    Rewarded = FullScreenAdEvents{};
    Banner = BannerAdEvents{};
}

}  // namespace engine::sdk
