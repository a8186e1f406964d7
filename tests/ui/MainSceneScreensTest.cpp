// The level screens as the main scene lays them out, in the running game: what the player sees
// at the start of the first level, where the buttons are on a small and a tall phone screen,
// and that taps reach them (and only them) through the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "services/ads/GdprDialog.h"
#include "services/system/SystemService.h"
#include "state/Data.h"
#include "state/ManualCoroutine.h"
#include "ui/UiManager.h"

namespace {

// The size in pixels is both the physical screen set in SetUp and the bounds the layout checks
// use.
struct PhoneScreen {
    const char* name;
    int width, height;
};

// Reads a button in Update, between the event delivery and the late step that ends its flags.
class ClickReader : public Behaviour {
public:
    Ref<DfButton> button;
    int clicks = 0;
    void Update() override {
        // Counts at most one click per frame. A reader whose button is not set counts nothing.
        if (button && button->justClicked())
            ++clicks;
    }
};

class MainSceneScreensTest : public ::testing::TestWithParam<PhoneScreen> {
protected:
    void SetUp() override {
        Time::Reset();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(GetParam().width, GetParam().height);
        engine::Input::Reset();
        RegisterGameTypes();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dataDir = std::filesystem::current_path() / ("screens-main-" + name);
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        // The preferences of this test's folder, not the last test's (vibration, consent).
        engine::PlayerPrefs::Reload();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        engine::Scene::SetActive(&scene);
        loop.AddSystem(engine::FrameLoop::Phase::Input, "ui.events", [this] { events.Process(scene); });
        auto prefab = Resources::Load<Prefab>("Scenes/Main");
        ASSERT_TRUE(prefab);
        main = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
        Frame();
        ui = main->data()->game->ui.get();
        ASSERT_TRUE(ui);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::AsyncFileWriter::Shared()->WaitIdle();  // no save refills the folder
        std::filesystem::remove_all(dataDir);
        engine::PlayerPrefs::Reload();
    }

    void Frame() {
        engine::Input::BeginFrame();
        loop.RunFrame(1.0f / 60.0f);
    }
    // The same steps as Frame, with press and release entered between BeginFrame and RunFrame.
    // Both fall into one frame, and pointer 0 is a finger.
    void Tap(Vector2 at) {
        engine::Input::BeginFrame();
        engine::Input::PointerDown(0, at);
        engine::Input::PointerUp(0, at);
        loop.RunFrame(1.0f / 60.0f);
    }
    static engine::Rect RectOf(Component* component) {
        return engine::RectTransform::Of(component->gameObject())->screenRect();
    }
    static engine::Rect RectOf(GameObject* object) { return engine::RectTransform::Of(object)->screenRect(); }
    ClickReader* ReadClicks(DfButton* button) {
        auto* reader = GameObject::Create("Reader", &scene)->AddComponent<ClickReader>();
        reader->button = button;
        return reader;
    }
    // The topmost object under the point, of any canvas.
    GameObject* TopAt(Vector2 at) {
        // A separate pointer with nothing but a position: the query looks at the scene and sends
        // no events, so it can be used between taps without disturbing a press.
        engine::PointerEventData pointer;
        pointer.position = at;
        std::vector<engine::RaycastResult> hits;
        events.RaycastAll(scene, pointer, hits);
        // Null when nothing is hit, which the callers must allow for.
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }

    // Touching the screen's edge still counts as inside.
    static bool Inside(const engine::Rect& inner, float width, float height) {
        return inner.x >= 0 && inner.y >= 0 && inner.xMax() <= width && inner.yMax() <= height;
    }
    // Strict comparisons, so rectangles that merely share an edge do not overlap: one ending at x
    // = 100 and one starting there are apart.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }

    std::filesystem::path dataDir;
    // Declared before the loop, which is constructed with it; members are built in this order and
    // destroyed in reverse.
    engine::Scene scene{"Main"};
    engine::FrameLoop loop{scene};
    engine::EventSystem events;
    MainManager* main = nullptr;
    UiManager* ui = nullptr;
};

TEST_P(MainSceneScreensTest, FirstLevelShowsItsLabelAndRetryOnlyAndTheHeaderStaysHidden) {
    EXPECT_EQ(ui->level()->text()->text, "关卡1");
    // Asks for activeInHierarchy, so a screen below an inactive parent counts as hidden as well.
    EXPECT_TRUE(ui->retryButton()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ui->header()->activeInHierarchy());
    EXPECT_FALSE(ui->clearLevel()->root()->activeInHierarchy());
    EXPECT_FALSE(ui->failLevel()->root()->activeInHierarchy());
    EXPECT_FALSE(ui->replay()->root()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ui->damageImage()->gameObject()->activeInHierarchy());
    // One line at the largest size, even with three digits more.
    const engine::Text::Layout& layout = ui->level()->text()->CurrentLayout();
    EXPECT_EQ(layout.lines.size(), 1u);
    ui->level()->text()->text = "关卡1000";
    // The layout is asked for again, because the one above was for the shorter text.
    EXPECT_EQ(ui->level()->text()->CurrentLayout().lines.size(), 1u);
}

TEST_P(MainSceneScreensTest, ButtonsAndLabelsSitApartInsideTheScreenAtAThumbsSize) {
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    // The smaller ratio decides, so a fixed design size fits both ways: 0.5 for 540 x 960, 1 for
    // 1080 x 2340 and 1080 / 1920 = 0.5625 for the landscape window.
    const float scale = std::min(width / 1080.0f, height / 1920.0f);
    engine::Rect label = RectOf(ui->level()), retry = RectOf(ui->retryButton());
    // Label and retry are measured before the replay starts, next and badge after. Retry is not
    // compared with those two, since it is hidden during the replay.
    ui->StartReplay();
    engine::Rect next = RectOf(ui->replay()->nextButton());
    engine::Rect badge = RectOf(ui->replay()->root()->transform()->Find("Badge")->gameObject());
    for (const engine::Rect& r : {label, retry, next, badge})
        EXPECT_TRUE(Inside(r, width, height)) << r.x << ", " << r.y << " " << r.width << " x " << r.height;
    EXPECT_FALSE(Overlap(label, retry));
    EXPECT_FALSE(Overlap(label, badge));
    // y is the lower edge, so the whole label must lie in the top fifth of the screen.
    EXPECT_GT(label.y, height * 0.8f) << "the label is at the top";
    EXPECT_NEAR(label.center().x, width / 2, 1.0f);
    EXPECT_GT(retry.center().x, width * 0.8f) << "retry in the top-right corner";
    EXPECT_NEAR(next.center().x, width / 2, 1.0f);
    EXPECT_LT(next.center().y, height * 0.25f) << "next within the thumb's reach";
    // About a centimetre at least on a phone 1080 pixels wide, and as large on a window.
    EXPECT_GE(retry.height, 150 * scale);
    EXPECT_GE(next.height, 150 * scale);

    Transform* clear = ui->clearLevel()->root()->transform();
    // Neither the clear nor the fail screen has been started here, so these rectangles are read
    // from hidden panels; the layout does not depend on their being shown.
    EXPECT_FALSE(
        Overlap(RectOf(clear->Find("Emblem")->gameObject()), RectOf(clear->Find("Banner")->gameObject())));
    Transform* fail = ui->failLevel()->root()->transform();
    EXPECT_FALSE(
        Overlap(RectOf(fail->Find("Mark")->gameObject()), RectOf(fail->Find("Banner")->gameObject())));
}

TEST_P(MainSceneScreensTest, TapsReachTheButtonsAndPassThroughTheScreens) {
    ClickReader* retryClicks = ReadClicks(ui->retryButton());
    Vector2 retryAt = RectOf(ui->retryButton()).center();
    // Checked before the tap, so a covered button shows up as such and not just as a missing
    // click.
    EXPECT_EQ(TopAt(retryAt), ui->retryButton()->gameObject());
    Tap(retryAt);
    EXPECT_EQ(retryClicks->clicks, 1);
    // The retry ends the attempt: the level starts again, screens reset, in the next frame.
    Frame();

    // The clear screen and a damage flash cover the middle without taking the pointer.
    ManualCoroutine clearScreen(ui->CoClearLevel(), true);
    ui->Damage();
    Vector2 middle{GetParam().width * 0.5f, GetParam().height * 0.5f};
    GameObject* underMiddle = TopAt(middle);
    // Another object may take the pointer in the middle, or none, but not one that belongs to the
    // level screens. The message dereferences underMiddle, which works because the expectation
    // holds for null and the message is built just on failure.
    EXPECT_TRUE(!underMiddle || !underMiddle->transform()->IsChildOf(ui->transform()))
        << underMiddle->GetName() << " of the level screens takes the pointer";

    ui->StartReplay();
    ClickReader* nextClicks = ReadClicks(ui->replay()->nextButton());
    Vector2 nextAt = RectOf(ui->replay()->nextButton()).center();
    EXPECT_EQ(TopAt(nextAt), ui->replay()->nextButton()->gameObject())
        << "the label on it lets the tap through";
    Tap(nextAt);
    EXPECT_EQ(nextClicks->clicks, 1);
    // Uses the place measured before the replay. The point may now hit something else or nothing.
    EXPECT_NE(TopAt(retryAt), ui->retryButton()->gameObject()) << "no retry during the replay";
}

// The gear opens the settings over the level, which waits behind them: the vibration switch
// keeps the player's choice, the privacy choice brings the consent dialog back over everything
// (and its answer is kept), and closing lets the level go on.
TEST_P(MainSceneScreensTest, TheGearOpensTheSettingsAndTheLevelWaitsUntilTheyClose) {
    const float width = static_cast<float>(GetParam().width), height = static_cast<float>(GetParam().height);
    SettingsScreen* settings = ui->settings();
    ASSERT_NE(settings, nullptr);
    auto* system = main->data()->game->system.get();
    engine::Rect gear = RectOf(settings->openButton());
    EXPECT_TRUE(Inside(gear, width, height));
    EXPECT_FALSE(Overlap(gear, RectOf(ui->retryButton())));
    ui->StartReplay();
    EXPECT_FALSE(Overlap(gear, RectOf(ui->replay()->nextButton())));
    EXPECT_FALSE(Overlap(gear, RectOf(ui->replay()->root()->transform()->Find("Badge")->gameObject())));
    EXPECT_FALSE(settings->isOpen());

    Tap(gear.center());
    ASSERT_TRUE(settings->isOpen());
    EXPECT_TRUE(main->OnHold());
    EXPECT_EQ(settings->versionText()->text, "版本 " + engine::Application::version);
    // A retry asked for behind the settings does not end the attempt until they close.
    std::shared_ptr<LevelData> attempt = main->data()->level;
    attempt->retry = true;
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(main->data()->level, attempt) << "the level waits";

    Pelto::HyperCasual::VibrationButton* vibration = settings->vibration();
    EXPECT_EQ(vibration->iconImage->sprite, vibration->onSprite);
    Tap(RectOf(vibration).center());
    EXPECT_FALSE(system->VibrationEnabled());
    EXPECT_EQ(vibration->iconImage->sprite, vibration->offSprite);

    Tap(RectOf(settings->privacyChoiceButton()).center());
    Frame();
    auto* dialog = ui->GetComponentInChildren<Pelto::GdprDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(system->ConsentPending());
    GameObject* top = TopAt(RectOf(settings->closeButton()).center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->transform()->IsChildOf(dialog->transform())) << "the dialog covers the settings";
    Tap(RectOf(dialog->declineButton.get()).center());
    Frame();
    EXPECT_FALSE(system->ConsentPending());
    EXPECT_TRUE(engine::sdk::MaxSdk::IsUserConsentSet());
    EXPECT_FALSE(engine::sdk::MaxSdk::HasUserConsent());

    Tap(RectOf(settings->closeButton()).center());
    EXPECT_FALSE(settings->isOpen());
    EXPECT_FALSE(main->OnHold());
    Frame();
    EXPECT_NE(main->data()->level, attempt) << "the retry goes through once the settings close";
}

// The whole ending as the level plays it: the clear screen, then the replay with its screen
// until the next button is tapped, which ends the attempt and starts the next level.
class MainSceneReplayTest : public MainSceneScreensTest {};

TEST_P(MainSceneReplayTest, NextButtonEndsTheReplayAndTheAttempt) {
    Data& data = *main->data();
    // Sets the cleared flag directly instead of playing the level; the frames below let the game
    // react to it.
    data.level->cleared = true;
    int frames = 0;
    // Gives up after 600 frames, ten seconds, so an ending that does not reach the replay fails
    // the assertion instead of hanging.
    while (!data.level->replay && frames++ < 600)
        Frame();
    ASSERT_TRUE(data.level->replay) << "the replay follows the clear screen";
    // Two seconds are 120 frames; the bound leaves a few frames of slack.
    EXPECT_GT(frames, 115) << "after the clear screen's two seconds";
    EXPECT_TRUE(ui->replay()->root()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(ui->retryButton()->gameObject()->activeInHierarchy());
    // Four more seconds without a tap must not end the replay.
    for (int i = 0; i < 240; ++i)
        Frame();
    EXPECT_TRUE(data.level->replay) << "the replay loops until the player moves on";

    // The tap's own frame delivers the click, and one more frame lets the next level start. The
    // cleared count is then 1, so the label reads 2.
    Tap(RectOf(ui->replay()->nextButton()).center());
    Frame();
    EXPECT_EQ(data.user->totalLevel, 1);
    EXPECT_FALSE(data.level->replay) << "a fresh attempt";
    EXPECT_EQ(ui->level()->text()->text, "关卡2");
    EXPECT_FALSE(ui->replay()->root()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(ui->retryButton()->gameObject()->activeInHierarchy());
}

// The derived fixture is a test suite of its own and needs its own instantiation. The long ending
// runs at one screen size.
INSTANTIATE_TEST_SUITE_P(Phone, MainSceneReplayTest, ::testing::Values(PhoneScreen{"Small540x960", 540, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third size is wider than it is high, so there the height limits the scale instead of the
// width.
INSTANTIATE_TEST_SUITE_P(Phones, MainSceneScreensTest,
                         ::testing::Values(PhoneScreen{"Small540x960", 540, 960},
                                           PhoneScreen{"Tall1080x2340", 1080, 2340},
                                           PhoneScreen{"LandscapeWindow1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
