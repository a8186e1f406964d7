/*
 * Sends presses and releases through the event system to a button that fills the screen, and
 * checks which flags it shows and for how long. ButtonReader samples the button during Update, the
 * moment game code would look, and the frame tests compare its record. The other tests switch the
 * button or its object off, or set flags by hand, and then ask the button directly.
 */
#include "InputFixture.h"
#include "input/DfButton.h"

using engine::Input;

namespace {

// What the game's update sees of the button, frame by frame.
struct Seen {
    // Declared in the order ButtonReader pushes them. The initialisers are positional, so
    // reordering these fields would silently change what each expected row means.
    bool clicked, down, up, held;
    bool operator==(const Seen&) const = default;
};

// Reads the button in Update, between the event delivery and the late step.
class ButtonReader : public Behaviour {
public:
    // Read without a null check, so it has to be set before the first frame runs.
    DfButton* button = nullptr;
    std::vector<Seen> seen;
    void Update() override {
        seen.push_back({button->justClicked(), button->justPointerDown(), button->justPointerUp(),
                        button->pointerDown()});
    }
};

class DfButtonTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The image covers the whole screen, so the tests' point (100, 100) lands on the button.
        button = AddFullScreenImage("IkUiButton")->gameObject()->AddComponent<DfButton>();
        reader = GameObject::Create("Reader", &scene)->AddComponent<ButtonReader>();
        reader->button = button;
    }
    DfButton* button = nullptr;
    ButtonReader* reader = nullptr;
};

// Four frames: press, hold, release, idle. The click arrives in the same Update as the up, when
// the hold has already ended.
TEST_F(DfButtonTest, FlagsHoldForOneUpdateAndThePressUntilRelease) {
    Frame([] { Input::PointerDown(-1, {100, 100}); });
    Frame();
    Frame([] { Input::PointerUp(-1, {100, 100}); });
    Frame();
    EXPECT_EQ(reader->seen, (std::vector<Seen>{{false, true, false, true},
                                               {false, false, false, true},
                                               {true, false, true, false},
                                               {false, false, false, false}}));
}

TEST_F(DfButtonTest, PressAndReleaseInOneFrameShowBothEdgesAndNoHold) {
    // Both events are fed before the frame runs, so a single Update sees three edges at once and a
    // button no longer held.
    Frame([] {
        Input::PointerDown(-1, {100, 100});
        Input::PointerUp(-1, {100, 100});
    });
    EXPECT_EQ(reader->seen, (std::vector<Seen>{{true, true, true, false}}));
}

TEST_F(DfButtonTest, DisabledWhileHeldForgetsThePressWithoutAnUp) {
    Frame([] { Input::PointerDown(-1, {100, 100}); });
    // This disables the component and leaves its object active, unlike the gameObject call in
    // HiddenObjectClearsEverything.
    button->SetActive(false);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(button->pointerDown());
    // The release reaches a disabled button no more.
    Frame([] { Input::PointerUp(-1, {100, 100}); });
    EXPECT_FALSE(button->justPointerUp());
    EXPECT_FALSE(button->justClicked());
    button->SetActive(true);
    EXPECT_EQ(reader->seen.back(), (Seen{false, false, false, false}));
}

TEST_F(DfButtonTest, HiddenObjectClearsEverything) {
    Frame([] { Input::PointerDown(-1, {100, 100}); });
    // A press without a release makes no click, so the flag is set by hand to give the hiding
    // something to clear.
    button->SetJustClicked(true);
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(button->pointerDown());
    EXPECT_FALSE(button->justPointerDown());
    EXPECT_FALSE(button->justClicked());
}

TEST_F(DfButtonTest, ManualLateUpdateEndsOnlyTheOneFrameFlags) {
    button->SetJustClicked(true);
    button->SetJustPointerDown(true);
    button->SetJustPointerUp(true);
    button->SetPointerDown(true);
    // Called outside a frame, so the change comes from this step alone. The hold survives it
    // because a press may last many frames.
    button->ManualLateUpdate();
    EXPECT_FALSE(button->justClicked() || button->justPointerDown() || button->justPointerUp());
    EXPECT_TRUE(button->pointerDown());
}

}  // namespace
