/*
 * Drives buttons and toggles with queued pointer input and checks what they report, then copies a
 * whole canvas and compares its parts with the source. Click queues a press and a release at one
 * point and has the event system process both in one call, so the listeners have run by the time
 * it returns.
 */
#include "UiFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

class ControlsTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        canvas = AddCanvas("Canvas");
    }
    void Click(Vector2 at) {
        // Down and up share the id -1 and the position, so together they form one click.
        events.Enqueue({PointerInput::Kind::Down, -1, at});
        events.Enqueue({PointerInput::Kind::Up, -1, at});
        events.Process(scene);
    }
    EventSystem events;
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractableAndEnabled) {
    auto* button = AddImage(canvas, "Button", {0, 0, 100, 100})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Click({50, 50});
    button->interactable = false;
    Click({50, 50});
    // Interactable again, so the third click is stopped by the disabled component alone. Only the
    // first of the three clicks counts.
    button->interactable = true;
    button->SetEnabled(false);
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndCanBeSetSilently) {
    Image* box = AddImage(canvas, "Toggle", {0, 0, 100, 100});
    Image* check = AddImage(box->transform(), "Check", {10, 10, 80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // The listener is already attached, so a notification from here would appear in changes as a
    // leading true.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    Click({50, 50});  // on the check mark: it bubbles to the toggle
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // no change, no event
    toggle->SetIsOn(true);
    // The click gives false, the repeated false gives nothing, and the last call gives true.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, UiSurvivesInstantiate) {
    Image* image = AddImage(canvas, "Image", {5, 6, 70, 80}, Color::red());
    image->spriteRect = {1, 2, 3, 4};
    auto* label = AddElement(canvas, "Label", {0, 0, 10, 10})->AddComponent<Text>();
    label->text = "リトライ";
    label->fontSize = 30;
    label->alignment = TextAnchor::LowerRight;
    auto* toggle = image->gameObject()->AddComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(true);
    // Refers to a component inside the hierarchy being copied; the copy's toggle must point at the
    // copied image, not at this one.
    toggle->graphic = image;
    canvas->sortingOrder = 7;
    GameObject* copy = Instantiate(canvas->gameObject(), nullptr);
    EXPECT_EQ(copy->GetComponent<Canvas>()->sortingOrder, 7);
    auto* imageCopy = copy->transform()->Find("Image")->GetComponent<Image>();
    EXPECT_EQ(imageCopy->color, Color::red());
    EXPECT_EQ(imageCopy->spriteRect, Vector4(1, 2, 3, 4));
    EXPECT_EQ(imageCopy->rectTransform()->anchoredPosition, Vector2(5, 6));
    auto* toggleCopy = imageCopy->GetComponent<Toggle>();
    EXPECT_TRUE(toggleCopy->isOn());
    EXPECT_EQ(toggleCopy->graphic.get(), imageCopy);
    auto* labelCopy = copy->transform()->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(labelCopy->text, "リトライ");
    EXPECT_EQ(labelCopy->alignment, TextAnchor::LowerRight);
    EXPECT_NE(copy->GetComponent<GraphicRaycaster>(), nullptr);
}

}  // namespace
