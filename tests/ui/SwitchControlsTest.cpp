/*
 * Checks the vibration switch and the level-complete picture on objects wired by hand instead of
 * loaded from a prefab. The fixture makes its scene active before each test and clears it
 * afterwards. The vibration tests need no frame: ManunalStart() sets the state and Click() calls
 * the button's handler directly. The LevelComplete test does run one frame, because the hiding it
 * checks happens when the component starts.
 */
#include <gtest/gtest.h>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "flow/GameTypes.h"
#include "ui/LevelComplete.h"
#include "ui/VibrationButton.h"

using Pelto::HyperCasual::LevelComplete;
using Pelto::HyperCasual::VibrationButton;

namespace {

class SwitchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }

    // Fills in the references a prefab would supply, with the icon on a child object. The result
    // is not started yet: a test calls ManunalStart() before it clicks.
    VibrationButton* MakeVibrationButton() {
        auto* object = GameObject::Create("Vibration", &scene);
        auto* vibration = object->AddComponent<VibrationButton>();
        vibration->root = engine::RectTransform::Of(object);
        vibration->button = object->AddComponent<engine::Button>();
        auto* icon = GameObject::Create("Icon", &scene);
        icon->transform()->SetParent(object->transform(), false);
        vibration->iconImage = icon->AddComponent<engine::Image>();
        vibration->onSprite = onSprite;
        vibration->offSprite = offSprite;
        return vibration;
    }
    // Hands the button a default event, so neither a pointer position nor a raycast decides
    // whether the click lands.
    void Click(VibrationButton* vibration) {
        engine::PointerEventData event;
        vibration->button->OnPointerClick(event);
    }

    engine::Scene scene{"controls-test"};
    engine::FrameLoop loop{scene};
    // Two separate textures, because the tests tell on from off by comparing pointers; their
    // pixels play no part.
    std::shared_ptr<engine::Texture2D> onSprite = std::make_shared<engine::Texture2D>(2, 2);
    std::shared_ptr<engine::Texture2D> offSprite = std::make_shared<engine::Texture2D>(2, 2);
};

TEST_F(SwitchControlsTest, VibrationStartedOnShowsOnAndOneClickTurnsItOffAndSaysSo) {
    VibrationButton* vibration = MakeVibrationButton();
    std::vector<bool> reported;
    // The first argument is the on state, the second whether the button is visible. The callback
    // gets the new state, so two clicks from on report false, then true.
    vibration->ManunalStart(true, true, [&](bool on) { reported.push_back(on); });
    EXPECT_EQ(vibration->iconImage->sprite, onSprite);
    EXPECT_TRUE(reported.empty()) << "starting is not a change";
    Click(vibration);
    EXPECT_EQ(vibration->iconImage->sprite, offSprite);
    EXPECT_FALSE(vibration->on);
    Click(vibration);
    EXPECT_EQ(vibration->iconImage->sprite, onSprite);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(SwitchControlsTest, VibrationHiddenByScaleAndRestartedWithoutDoubleToggles) {
    VibrationButton* vibration = MakeVibrationButton();
    vibration->ManunalStart(false, false, nullptr);
    // Hiding is done through a zero scale.
    EXPECT_EQ(vibration->root->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(vibration->iconImage->sprite, offSprite);
    Click(vibration);  // no callback yet: the view still follows
    EXPECT_EQ(vibration->iconImage->sprite, onSprite);

    std::vector<bool> reported;
    // Starts again as off, although the click above had turned it on, so the next click reports
    // true. Were the click handler registered a second time here, that one click would toggle
    // twice and report two values.
    vibration->ManunalStart(false, true, [&](bool on) { reported.push_back(on); });
    EXPECT_EQ(vibration->root->transform()->localScale(), Vector3(1, 1, 1));
    Click(vibration);
    EXPECT_EQ(reported, (std::vector<bool>{true})) << "one click, one toggle, the latest callback";
}

TEST_F(SwitchControlsTest, LevelCompleteStartsHiddenAndShowsOnRequest) {
    auto* object = GameObject::Create("Complete", &scene);
    auto* image = object->AddComponent<engine::Image>();
    auto* complete = object->AddComponent<LevelComplete>();
    // Wired before the first frame, since the component needs its image once it starts.
    complete->image = image;
    EXPECT_TRUE(image->enabled());
    loop.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(image->enabled()) << "hidden once the component starts";
    complete->Show();
    EXPECT_TRUE(image->enabled());
    complete->Hide();
    EXPECT_FALSE(image->enabled());
}

}  // namespace
