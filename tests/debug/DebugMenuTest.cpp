/*
 * Checks the debug menu inside the running main scene: how it opens, what its text lines say, what
 * its controls do and that it keeps taps from the game below. Tests open it by the hidden tap
 * sequence or through ShowDebugMenu, then find it by searching below the main object. Log lines
 * are collected during a test for effects that show only there.
 */
#include "MainSceneFixture.h"
#include "services/system/DebugMenuBase.h"
#include "services/system/FpsView.h"
#include "services/system/SystemService.h"

namespace {

class DebugMenuTest : public MainSceneTest {
protected:
    // The hidden command of the main scene: the keypad's corners in turn, twice.
    void TapPassword() {
        // Thirds of the 540 x 960 screen are 180 x 320, so 90 and 450 are the centres of the outer
        // columns, 160 and 800 of the outer rows. The taps follow one diagonal, then the other.
        const Vector2 keys[] = {{90, 160}, {450, 800}, {450, 160}, {90, 800}};
        for (int round = 0; round < 2; ++round)
            for (Vector2 key : keys) {
                Tap(key);
                Frames(1);
            }
    }
    Pelto::DebugMenuBase* Menu() const {
        auto menus = main->GetComponentsInChildren<Pelto::DebugMenuBase>(true);
        // Null means none or more than one, so a menu made twice fails the callers' checks too.
        return menus.size() == 1 ? menus.front() : nullptr;
    }
    bool LoggedLine(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    void SetUp() override {
        MainSceneTest::SetUp();
        // Subscribed after the base SetUp, so lines logged while the scene starts are not
        // collected. A failed ASSERT there returns only from the base, so this code must not rely
        // on main or data.
        logId = Log::Subscribe(
            [this](const std::string& line, const std::string&, engine::LogType) { lines.push_back(line); });
    }
    void TearDown() override {
        Log::Unsubscribe(logId);
        MainSceneTest::TearDown();
    }
    std::vector<std::string> lines;
    int logId = 0;
};

TEST_F(DebugMenuTest, TheHiddenCommandOpensTheMenuWithVersionsScreenAndSixGroupLines) {
    EXPECT_EQ(Menu(), nullptr) << "made on first use";
    TapPassword();
    Pelto::DebugMenuBase* menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->visibleRoot->activeInHierarchy());
    EXPECT_EQ(menu->testGroupText->text, "0: df_Default\n1: \n2: \n3: \n4: \n5: \n");
    EXPECT_EQ(menu->resolutionText->text, "540 x 960 dpi=160");
    // No build tree here: the build line is empty.
    EXPECT_EQ(menu->versionsText->text, "app: " + engine::Application::version +
                                            "\nbuild: \nengine: " + engine::Application::engineName + " " +
                                            engine::Application::version + "\n");
    EXPECT_FALSE(menu->fpsToggle->isOn());
}

TEST_F(DebugMenuTest, TheBuildLineReadsTheVersionTheBuildWrote) {
    std::filesystem::path generated = dataDir / "generated";
    std::filesystem::create_directories(generated / "Pelto");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // menu opens.
    std::ofstream(generated / "Pelto/buildVersion.txt") << "0.1.0 1a2b3c4d5e";
    Resources::AddContentRoot(generated);
    data->game->system->ShowDebugMenu();
    ASSERT_TRUE(Menu());
    EXPECT_NE(Menu()->versionsText->text.find("\nbuild: 0.1.0 1a2b3c4d5e\n"), std::string::npos)
        << Menu()->versionsText->text;
}

TEST_F(DebugMenuTest, TheControlsSwitchTheFrameRateViewCloseAndOpenTheMediationDebugger) {
    data->game->system->ShowDebugMenu();
    Pelto::DebugMenuBase* menu = Menu();
    ASSERT_TRUE(menu);
    // The frame ends with a layout, which CentreOf needs to give the place to tap.
    Frames(1);
    Tap(CentreOf(menu->fpsToggle.get()));
    auto views = main->GetComponentsInChildren<Pelto::FpsView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(views.front()->visible());
    Tap(CentreOf(menu->fpsToggle.get()));
    EXPECT_FALSE(views.front()->visible());

    Tap(CentreOf(menu->closeButton.get()));
    EXPECT_FALSE(menu->visibleRoot->activeSelf());
    data->game->system->ShowDebugMenu();
    EXPECT_EQ(Menu(), menu) << "the same menu comes back";
    EXPECT_TRUE(menu->visibleRoot->activeSelf());

    // Last: the ad SDK's debugger opens over everything.
    Tap(CentreOf(menu->mediationDebuggerButton.get()));
    EXPECT_TRUE(LoggedLine("Show MediationDebugger"));
}

TEST_F(DebugMenuTest, WhileOpenItTakesTheTapsMeantForTheGameBelow) {
    data->game->system->ShowDebugMenu();
    Frames(1);
    Transform* levelColumn = Column("LevelColumn");
    // Aimed at a level button under the menu; ToolColumn staying inactive shows the tap did not
    // get through.
    Tap(CentreOf(Buttons(levelColumn).front()));
    EXPECT_FALSE(Column("ToolColumn")->gameObject()->activeSelf()) << "the panel under the menu got the tap";
}

}  // namespace
