// The hidden keypad command and the development views it leads to.
#include "SystemFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "services/system/DebugMenuBase.h"
#include "services/system/HiddenCommand.h"

namespace {

class DebugViewsTest : public SystemTest {
protected:
    // The size is set after the base fixture is up and undone before it goes down. At 900 by 1800
    // a key of the 3 by 3 keypad covers 300 by 600 pixels.
    void SetUp() override {
        SystemTest::SetUp();
        engine::Screen::SetResolution(900, 1800, true);
    }
    void TearDown() override {
        engine::Screen::Reset();
        SystemTest::TearDown();
    }
    Pelto::HiddenCommand* MakeCommand(const std::string& password) {
        GameObject* object = GameObject::Create("HiddenCommand", &scene);
        // The object stays inactive until the password is set, so whatever the component does on
        // activation already sees it.
        object->SetActive(false);
        auto* command = object->AddComponent<Pelto::HiddenCommand>();
        command->password = password;
        object->SetActive(true);
        return command;
    }
    // One query of the pointer at a position, pressed or not.
    static void Query(Pelto::HiddenCommand* command, Vector2 position, bool pressed) {
        engine::PointerEventData data;
        data.position = position;
        data.pressed = pressed;
        std::vector<engine::RaycastResult> hits;
        // The command watches the pointer through raycasts but must leave the list empty, so that
        // it does not take the pointer from what lies beneath.
        command->Raycast(data, hits);
        EXPECT_TRUE(hits.empty()) << "the command never reports a hit";
    }
    // The middle of a key of the screen's keypad, in the screen's pixels as they are now (the
    // service renders below the physical resolution once started).
    static Vector2 Key(int column, int row) {
        // Half a key is added to reach the middle, and rows count from the bottom: at 900 by 1800,
        // Key(2, 0) is (750, 300). A row above 2 falls off the screen: Key(1, 4) has y = 4.5 * 600
        // = 2700.
        return {(static_cast<float>(column) + 0.5f) * static_cast<float>(engine::Screen::width()) / 3.0f,
                (static_cast<float>(row) + 0.5f) * static_cast<float>(engine::Screen::height()) / 3.0f};
    }
    static void Tap(Pelto::HiddenCommand* command, Vector2 position) {
        Query(command, position, true);
        Query(command, position + Vector2(5, 5), true);  // a move while held is no new key
        Query(command, position, false);
    }
    // A debug-menu template: the menu and its visible root.
    std::shared_ptr<Prefab> MenuTemplate() {
        auto prefab = std::make_shared<Prefab>();
        GameObject* root = GameObject::Create("DebugMenu", &prefab->templates());
        auto* menu = root->AddComponent<Pelto::DebugMenuBase>();
        GameObject* visible = GameObject::Create("Visible", &prefab->templates());
        visible->transform()->SetParent(root->transform());
        menu->visibleRoot = visible;
        prefab->SetRoot(root);
        return prefab;
    }
};

TEST_F(DebugViewsTest, TheKeypadCornersSpellThePasswordAndOpenTheDebugMenuOnce) {
    Pelto::HiddenCommand* command = MakeCommand("1379");
    SystemService* service = MakeService();
    service->hiddenCommand = command;
    service->debugMenuPrefab = MenuTemplate();
    GameObject* canvas = GameObject::Create("Canvas", &scene);
    service->canvasTransform = canvas->transform();
    // The command, the template and the canvas are in place before the start. The taps come after
    // it, so Key() reads the screen size in force by then.
    service->ManualStart({}, nullptr);

    Tap(command, Key(0, 0));  // 1: bottom left
    Tap(command, Key(2, 0));  // 3: bottom right
    Tap(command, Key(0, 2));  // 7: top left
    // This tap must neither add a digit nor break off the word: the 9 below still completes 137 to
    // 1379.
    Tap(command, Key(1, 4));  // above the screen: no key
    EXPECT_EQ(canvas->transform()->childCount(), 0);
    Tap(command, Key(2, 2));  // 9: top right
    EXPECT_EQ(command->word(), "1379");
    ASSERT_EQ(canvas->transform()->childCount(), 1) << "the menu is made under the canvas";
    auto* menu = canvas->GetComponentInChildren<Pelto::DebugMenuBase>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->systemService.get(), service);
    EXPECT_TRUE(menu->visibleRoot->activeSelf());

    menu->Hide();
    // The same word is entered again, so one match must not use the command up.
    for (Vector2 key : {Key(0, 0), Key(2, 0), Key(0, 2), Key(2, 2)})
        Tap(command, key);
    EXPECT_EQ(canvas->transform()->childCount(), 1) << "the menu is kept and shown again";
    EXPECT_TRUE(menu->visibleRoot->activeSelf());
}

TEST_F(DebugViewsTest, MiddleKeysAndAnEmptyPassword) {
    Pelto::HiddenCommand* command = MakeCommand("258");
    int matches = 0;
    command->onMatch = [&] { ++matches; };
    // No service is started here, so the size stays 900 by 1800 and the centres can be written
    // out.
    Tap(command, {450, 300});   // 2
    Tap(command, {450, 900});   // 5
    Tap(command, {450, 1500});  // 8
    EXPECT_EQ(matches, 1);

    // With an empty password taps are not even recorded, so word() stays empty and the count
    // remains at the first command's 1.
    Pelto::HiddenCommand* silent = MakeCommand("");
    silent->onMatch = [&] { ++matches; };
    Tap(silent, {450, 300});
    EXPECT_EQ(silent->word(), "");
    EXPECT_EQ(matches, 1);
}

TEST_F(DebugViewsTest, TheFrameRateViewCannotBeHiddenBeforeItExistsAndAMissingTemplateIsNamed) {
    SystemService* service = StartService();
    // Switching off a view that was not made has to pass silently. The errors are checked before
    // ShowDebugMenu, so the one line found later belongs to the missing template.
    service->SetEnableFpsView(false);
    EXPECT_TRUE(Logged(engine::LogType::Error).empty());
    service->ShowDebugMenu();
    EXPECT_EQ(Logged(engine::LogType::Error),
              (std::vector<std::string>{"[SystemService.ShowDebugMenu] no debug menu is set"}));
}

}  // namespace
