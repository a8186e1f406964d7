#include "MainSceneFixture.h"
#include "services/system/FpsView.h"
#include "services/system/SystemService.h"

namespace {

// A view on its own label, outside any scene's frame loop: Step is one frame.
class FpsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::SetActive(&scene);
        GameObject* object = GameObject::Create("FpsView", &scene);
        label = object->AddComponent<engine::Text>();
        view = object->AddComponent<Pelto::FpsView>();
        view->text = label;
        view->Show(nullptr);
    }
    void TearDown() override {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }
    void Steady(int frames) {
        for (int i = 0; i < frames; ++i)
            view->Step(1.0f / 60.0f);
    }
    // The first two lines: the average and the spike measure.
    std::string Rates() const {
        return label->text.substr(0, label->text.find('\n', label->text.find('\n') + 1));
    }

    engine::Scene scene{"fps"};
    engine::Text* label = nullptr;
    Pelto::FpsView* view = nullptr;
};

TEST_F(FpsViewTest, SteadyFramesConvergeToSixtyOnBothLines) {
    Steady(600);
    EXPECT_EQ(Rates(), "AVG: 60.0\nSPK: 60.0");
    EXPECT_NEAR(view->frameTime, 1.0f / 60.0f, 1e-6f);
}

TEST_F(FpsViewTest, OneLongFrameLowersTheSpikeFarMoreThanTheAverageAndBothRecover) {
    Steady(600);
    view->Step(0.25f);
    // The average moves by a twentieth of the long frame; the eighth-power mean is ruled by it.
    EXPECT_NEAR(view->AverageFps(), 1.0f / (0.95f / 60.0f + 0.05f * 0.25f), 0.05f);
    EXPECT_LT(view->SpikeFps(), 7.0f);
    EXPECT_GT(60.0f - view->SpikeFps(), 2.0f * (60.0f - view->AverageFps()));
    Steady(600);
    EXPECT_EQ(Rates(), "AVG: 60.0\nSPK: 60.0");
}

TEST_F(FpsViewTest, HiddenItKeepsMeasuringAndShowsTheCurrentRateAtOnce) {
    Steady(100);
    view->Hide();
    EXPECT_FALSE(label->enabled());
    std::string frozen = label->text;
    for (int i = 0; i < 600; ++i)
        view->Step(1.0f / 30.0f);
    EXPECT_EQ(label->text, frozen) << "a hidden label is not rewritten";
    view->Show(nullptr);
    view->Step(1.0f / 30.0f);
    EXPECT_EQ(Rates(), "AVG: 30.0\nSPK: 30.0");
}

// In the running game, through the services: real (unscaled) frame time and the rendered size.
TEST_F(MainSceneTest, TheFrameRateViewMeasuresRealTimeThroughSlowMotionAndShowsTheRenderedSize) {
    auto* system = data->game->system.get();
    ASSERT_TRUE(system);
    system->SetEnableFpsView(true);
    auto views = main->GetComponentsInChildren<Pelto::FpsView>();
    ASSERT_EQ(views.size(), 1u);
    Pelto::FpsView* view = views.front();
    EXPECT_TRUE(view->visible());
    Time::timeScale = 0.05f;
    Frames(400);
    EXPECT_EQ(view->text->text, "AVG: 60.0\nSPK: 60.0\n540x960 dpi=160");
    system->SetEnableFpsView(false);
    EXPECT_FALSE(view->visible());
    system->SetEnableFpsView(true);
    EXPECT_EQ(main->GetComponentsInChildren<Pelto::FpsView>().size(), 1u) << "made once, then kept";
}

}  // namespace
