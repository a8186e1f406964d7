// The consent answer comes first, in the real game: where consent rules apply and the player has
// not answered, the dialog covers the first level and the game waits behind it. No attempt ends,
// no other starts, and no ad loads or shows (the banner included) until the player answers; then the game
// plays on, with the event and the consent flag the answer implies, and ads personalised only after
// an accept.
#include <gmock/gmock.h>

#include "CaseName.h"
#include "LevelDrag.h"
#include "LevelSession.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/MainManager.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "services/ads/GdprDialog.h"
#include "services/system/SystemService.h"
#include "state/Data.h"

namespace {

using engine::sdk::MaxSdk;

struct AnswerCase {
    const char* name;
    bool accept;
    const char* event;
    const char* otherEvent;
};
class ConsentFirst : public ::testing::TestWithParam<AnswerCase> {};

int Recorded(const std::string& name) {
    engine::sdk::Analytics::Flush();
    int count = 0;
    for (const auto& event : engine::sdk::Analytics::ReadRecorded().events)
        count += event.name == name;
    return count;
}

const std::string kLevelStart = "[GameManager.CoStartLevel] Level:0";

int Prefixed(const LevelSession& session, const std::string& start) {
    int count = 0;
    for (const std::string& line : session.lines())
        count += line.rfind(start, 0) == 0;
    return count;
}

void Tap(LevelSession& session, engine::Button* button) {
    Vector2 at = engine::RectTransform::Of(button->gameObject())->screenRect().center();
    session.PointerDown(at);
    session.Frame();
    session.PointerUp(at);
    session.Frame();
}

TEST_P(ConsentFirst, NoAttemptAndNoAdBeforeTheAnswerThenTheGamePlaysWithTheAnswerKept) {
    engine::sdk::AdNetworkSettings network;
    network.initializationDelay = 0.1f;
    network.loadLatency = 0.3f;
    network.countryCode = "DE";
    network.consentDialogState = engine::sdk::ConsentDialogState::Applies;
    MaxSdk::Configure(network);
    AdKeysSlowstrike::settingsFile = SLOWSTRIKE_SOURCE_DIR "/settings/ad_keys.json";
    LevelSession session(CaseNameOf(GetParam().name), "", false, ShotsWanted());
    int personalised = 0, plain = 0;
    MaxSdk::Banner.OnAdRevenuePaidEvent.Add([&](const std::string&, const engine::sdk::AdInfo& info) {
        ++(info.personalised ? personalised : plain);
    });

    // Ten seconds with the dialog up: longer than the enemy takes to strike an idle fighter.
    session.RunUntil([] { return false; }, 600);
    auto* dialog = session.main().GetComponentInChildren<Pelto::GdprDialog>();
    auto* system = session.main().GetComponentInChildren<Pelto::HyperCasual::SystemService>();
    ASSERT_NE(dialog, nullptr) << "the consent dialog is up";
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->ConsentPending());
    // The first attempt began in the quarter second before the ad network answered; it is held.
    EXPECT_LE(session.Count(kLevelStart), 1) << "no other attempt starts";
    EXPECT_EQ(Prefixed(session, "LevelFail: t="), 0) << "no attempt ends";
    EXPECT_EQ(Prefixed(session, "LevelEnd: t="), 0);
    EXPECT_FALSE(session.Logged("LoadInterstitial"));
    EXPECT_FALSE(MaxSdk::IsShowingFullScreenAd());
    EXPECT_EQ(MaxSdk::BannerCount(), 0) << "no banner before the answer";
    if (auto shots = ShotsFolder(); !shots.empty())
        session.Screenshot(shots + "/consent-dialog.png");

    Tap(session, GetParam().accept ? dialog->acceptButton.get() : dialog->declineButton.get());
    EXPECT_TRUE(session.Logged(GetParam().accept ? "Accept Gdpr: True" : "Decline Gdpr: False"));
    EXPECT_TRUE(MaxSdk::IsUserConsentSet());
    EXPECT_EQ(MaxSdk::HasUserConsent(), GetParam().accept);
    EXPECT_FALSE(system->ConsentPending());
    ASSERT_TRUE(session.RunUntil([&] { return Prefixed(session, "LevelFail: t=") == 1; }, 900))
        << "the game goes on, and the enemy's strike ends the attempt";
    ASSERT_TRUE(session.RunUntil([&] { return session.Count(kLevelStart) == 2; }, 120)) << "the next attempt";
    ASSERT_TRUE(session.RunUntil([] { return MaxSdk::BannerCount() == 1; }, 60));
    session.RunUntil([&] { return personalised + plain > 0; }, 120);
    EXPECT_EQ(personalised, GetParam().accept ? 1 : 0);
    EXPECT_EQ(plain, GetParam().accept ? 0 : 1) << "a declined player sees non-personalised ads";
    EXPECT_EQ(Recorded(GetParam().event), 1);
    EXPECT_EQ(Recorded(GetParam().otherEvent), 0);
    EXPECT_GE(Recorded("zp_level_fail"), 1);
    EXPECT_TRUE(session.exceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentFirst,
                         ::testing::Values(AnswerCase{"decline", false, "zp_gdpr_decline", "zp_gdpr_accept"},
                                           AnswerCase{"accept", true, "zp_gdpr_accept", "zp_gdpr_decline"}),
                         [](const auto& info) { return CaseNameOf(info.param.name); });

}  // namespace
