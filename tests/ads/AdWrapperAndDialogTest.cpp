/*
 * Runs the component that starts the ad SDK and raises the banner, and the consent dialog, inside
 * a simulated scene with a configurable ad network. Wrapper tests place the component and then
 * advance frames, because readiness arrives only after some simulated time. Dialog tests load the
 * prefab, press its buttons through onClick and read the log and the dialog's flags. The SDK
 * classes and the ad keys are static state shared by the tests, so the wrapper fixture resets them
 * around each one.
 */
#include <gmock/gmock.h>

#include "AdServiceFixture.h"
#include "engine/sdk/Attribution.h"
#include "engine/ui/Button.h"
#include "services/ads/GdprDialog.h"
#include "services/ads/ScalabilityAdWrapper.h"

namespace {

using engine::sdk::MaxSdk;
using Pelto::ScalabilityAdWrapper;

class ScalabilityAdWrapperTest : public AdServiceTest {
protected:
    void SetUp() override {
        AdServiceTest::SetUp();
        engine::sdk::Adjust::Reset();
        MaxSdk::Configure(network);
    }
    // The key and the banner id are static, so a test that empties them would pass the empty
    // values on to the next one.
    void TearDown() override {
        TestAdKeys::sdkKey = "test-sdk-key";
        TestAdKeys::banner = "5555eeee6666ffff";
        AdServiceTest::TearDown();
    }
    // The component belongs to its game object, so callers never delete it. After the scene is
    // cleared a fresh pointer has to be taken.
    ScalabilityAdWrapper* Place() {
        return GameObject::Create("ScalabilityAdWrapper", &scene)->AddComponent<ScalabilityAdWrapper>();
    }
};

TEST_F(ScalabilityAdWrapperTest, StartsTheSdkAndPutsTheBannerUpOnceItIsReady) {
    ScalabilityAdWrapper* wrapper = Place();
    // One frame is enough for Adjust to start but too short for the ad SDK to answer, so the state
    // before readiness can be checked here.
    Frames(kFrame);
    EXPECT_FALSE(wrapper->maxSdkInitComplete());
    EXPECT_EQ(MaxSdk::BannerCount(), 0);
    EXPECT_EQ(engine::sdk::Adjust::startCount(), 1);
    EXPECT_EQ(engine::sdk::Adjust::lastConfig().environment, engine::sdk::Adjust::Environment::Production);
    wrapper->OnHiddenCommand();
    EXPECT_FALSE(MaxSdk::IsMediationDebuggerShown()) << "not before the SDK is ready";
    RunUntil([&] { return wrapper->bannerInitComplete(); });
    EXPECT_TRUE(wrapper->maxSdkInitComplete());
    EXPECT_TRUE(MaxSdk::IsBannerShown("5555eeee6666ffff"));
    EXPECT_EQ(MaxSdk::BannerBackgroundColor("5555eeee6666ffff"), Color(1, 1, 1, 0.8f));
    // A further second of frames shows that the banner is created once and not again on later
    // updates.
    Frames(1.0f);
    EXPECT_EQ(MaxSdk::BannerCount(), 1);
    wrapper->OnHiddenCommand();
    EXPECT_TRUE(MaxSdk::IsMediationDebuggerShown());
}

TEST_F(ScalabilityAdWrapperTest, WithoutAKeyTheSdkStaysDownAndWithoutABannerIdNoBannerComes) {
    TestAdKeys::sdkKey = "";
    ScalabilityAdWrapper* wrapper = Place();
    Frames(1.0f);
    EXPECT_TRUE(Logged("No MaxSDK Key. Iniialization Skipped."));
    // The flag means that the wait for the SDK is over, not that the SDK runs: it is true here
    // while IsInitialized is false.
    EXPECT_TRUE(wrapper->maxSdkInitComplete());
    EXPECT_FALSE(MaxSdk::IsInitialized());
    // The first wrapper must be gone before the key is put back, so that what follows comes from
    // the second one alone.
    scene.Clear();

    TestAdKeys::sdkKey = "test-sdk-key";
    TestAdKeys::banner = "";
    wrapper = Place();
    RunUntil([] { return MaxSdk::IsInitialized(); });
    Frames(1.0f);
    // The banner step counts as complete even though no banner was created, so a missing id does
    // not leave the flag waiting.
    EXPECT_TRUE(wrapper->bannerInitComplete());
    EXPECT_EQ(MaxSdk::BannerCount(), 0);
}

class GdprDialogTest : public AdServiceTest {
protected:
    Pelto::GdprDialog* Open() {
        // The prefab path is relative, so the content root has to be set before the load.
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        auto prefab = Resources::Load<Prefab>("Prefabs/GdprDialog");
        EXPECT_TRUE(prefab);
        auto* canvas = GameObject::Create("Canvas", &scene);
        return engine::Instantiate(prefab->root(), canvas->transform())->GetComponent<Pelto::GdprDialog>();
    }
};

// One row of the parameterised test: the name becomes the case's suffix and logged is the line the
// pressed button must write.
struct DialogAnswer {
    const char* name;
    bool accept;
    const char* logged;
};
class GdprDialogAnswer : public GdprDialogTest, public ::testing::WithParamInterface<DialogAnswer> {};

// Either answer ends the wait; the first one given is the answer, a second tap changes nothing.
TEST_P(GdprDialogAnswer, WaitsBehindItsBlackScreenUntilAnswered) {
    Pelto::GdprDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->blackScreen);
    ASSERT_TRUE(dialog->acceptButton && dialog->declineButton);
    EXPECT_FALSE(dialog->blackScreen->activeSelf()) << "hidden when it wakes";
    dialog->ShowBlackScreen();
    EXPECT_TRUE(dialog->blackScreen->activeSelf());
    bool ended = false;
    // The dialog and the flag go in as parameters, which a coroutine copies into its frame. The
    // line after the yield runs only once CoShow has ended, so the flag marks the end of the wait.
    auto run = [](Pelto::GdprDialog* d, bool* done) -> Routine {
        co_yield d->CoShow();
        *done = true;
    };
    dialog->StartCoroutine(run(dialog, &ended));
    Frames(1.0f);
    EXPECT_FALSE(ended);
    (GetParam().accept ? dialog->acceptButton : dialog->declineButton)->onClick.Invoke();
    (GetParam().accept ? dialog->declineButton : dialog->acceptButton)->onClick.Invoke();
    Frames(kFrame * 2);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(Logged(GetParam().logged));
    EXPECT_EQ(dialog->accepted, GetParam().accept);
    EXPECT_EQ(dialog->declined, !GetParam().accept);
    EXPECT_THAT(dialog->privacyPolicyUrl, ::testing::StartsWith("https://"));
}

INSTANTIATE_TEST_SUITE_P(Answers, GdprDialogAnswer,
                         ::testing::Values(DialogAnswer{"accept", true, "OnClickGdprAccept"},
                                           DialogAnswer{"decline", false, "OnClickGdprDecline"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where consent rules apply, nothing is loaded and no banner goes up until the player has
// answered; an answer either way lets both go.
TEST_F(ScalabilityAdWrapperTest, NoBannerAndNoLoadBeforeTheConsentAnswer) {
    network.consentDialogState = engine::sdk::ConsentDialogState::Applies;
    Place();
    Start();
    Frames(3.0f);
    EXPECT_TRUE(service->NeedGdprDialog);
    EXPECT_EQ(MaxSdk::BannerCount(), 0);
    EXPECT_FALSE(Logged("LoadInterstitial"));
    // The answer goes straight to the SDK, not through the dialog, and it is a refusal: the hold
    // waits for an answer, not for an accept.
    MaxSdk::SetHasUserConsent(false);
    RunUntil([&] { return service->InterstitialReady() && MaxSdk::BannerCount() == 1; }, 10.0f);
}

TEST_F(GdprDialogTest, APolicyAddressThatIsNotAWebAddressIsNeverOpened) {
    Pelto::GdprDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->privacyPolicyUrl = "file:///etc/passwd";
    dialog->privacyPolicyButton->onClick.Invoke();
    EXPECT_TRUE(Logged("OnClickGdprPrivacyPolicy"));
    EXPECT_TRUE(Logged("[Application.OpenURL] refused address: file:///etc/passwd"));
    // A line feed in the address is shown escaped: it cannot forge a log line of its own.
    dialog->privacyPolicyUrl = "file:///x\n[Fake] line";
    dialog->privacyPolicyButton->onClick.Invoke();
    // The doubled backslash makes the expected text show the four characters \x0a where the
    // address had a line feed.
    EXPECT_TRUE(Logged("[Application.OpenURL] refused address: file:///x\\x0a[Fake] line"));
    // The refused entry contains this same text, so the check relies on Logged not matching in the
    // middle of an entry.
    EXPECT_FALSE(Logged("[Fake] line"));
}

}  // namespace
