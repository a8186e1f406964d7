#include "CaseName.h"
#include "QualityAssets.h"
#include "engine/render/Screen.h"
#include "services/system/AdaptiveResolution.h"

using namespace Pelto::HyperCasual;

namespace {

struct ChoiceCase {
    const char* name;
    int width, height;
    float physicalDpi, dpi;
    int msaa;
    float expectScale;
    int expectWidth, expectHeight;
    int expectAsset;  // index into the table
    int expectAppliedMsaa;
    float expectDpi;  // physicalDpi x scale
    const char* expectLog;
};

const ChoiceCase kChoices[] = {
    {"PhoneAt250", 1080, 2340, 420, 250, 1, 0.5952381f, 643, 1393, 1, 1, 250,
     "SetReso: physicalDpi=420 settingDpi=250 1080x2340 scale=0.5952381 shadow=2048 msaa=1 index=1"},
    // 386 pixels across would be too few: the shorter side is held at 480.
    {"PhoneAt150KeepsTheShortSideAt480", 1080, 2340, 420, 150, 2, 0.4444444f, 480, 1040, 1, 2, 186.66667f,
     "SetReso: physicalDpi=420 settingDpi=150 1080x2340 scale=0.4444444 shadow=2048 msaa=2 index=1"},
    {"LandscapeAt150KeepsTheShortSideAt480", 2340, 1080, 420, 150, 4, 0.4444444f, 1040, 480, 1, 4, 186.66667f,
     "SetReso: physicalDpi=420 settingDpi=150 2340x1080 scale=0.4444444 shadow=2048 msaa=4 index=1"},
    // Above the screen's own density: full resolution, with the asset for the size asked for.
    {"AboveTheScreensDensity", 1080, 2340, 420, 500, 3, 1.0f, 1080, 2340, 2, 1, 420,
     "SetReso: physicalDpi=420 settingDpi=500 1080x2340 scale=1 shadow=4096 msaa=3 index=2"},
    // No shadow map exceeds 5571 pixels: the largest is taken and the log says -1.
    {"FarAboveTakesTheLargestAsset", 1080, 2340, 420, 1000, 8, 1.0f, 1080, 2340, 2, 1, 420,
     "SetReso: physicalDpi=420 settingDpi=1000 1080x2340 scale=1 shadow=4096 msaa=8 index=-1"},
    // The headless window: 160 dpi, 540 x 960.
    {"SmallWindowAtTheDefaultDensity", 540, 960, 160, 250, 4, 1.0f, 540, 960, 1, 4, 160,
     "SetReso: physicalDpi=160 settingDpi=250 540x960 scale=1 shadow=2048 msaa=4 index=1"},
    {"BrokenDensityRendersAtTheSmallestSize", 1080, 2340, 420, -5, 1, 0.4444444f, 480, 1040, 1, 1, 186.66667f,
     "SetReso: physicalDpi=420 settingDpi=-5 1080x2340 scale=0.4444444 shadow=2048 msaa=1 index=1"},
};

class ResolutionChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        engine::RenderQuality::SetActive(nullptr);
    }
};

TEST_P(ResolutionChoiceTest, ScaleSizeAssetAndLogFollowTheDensity) {
    const ChoiceCase& c = GetParam();
    QualityTable table = ShippedQualityTable();
    ResolutionChoice choice = ChooseResolution(table, 480, c.width, c.height, c.physicalDpi, c.dpi, c.msaa);
    EXPECT_NEAR(choice.renderScale, c.expectScale, 1e-6f);
    EXPECT_EQ(choice.width, c.expectWidth);
    EXPECT_EQ(choice.height, c.expectHeight);
    EXPECT_EQ(choice.assetIndex, c.expectAsset);
    EXPECT_EQ(choice.msaa, c.expectAppliedMsaa);
    EXPECT_NEAR(c.physicalDpi * choice.renderScale, c.expectDpi, 1e-3f);
    EXPECT_EQ(choice.log, c.expectLog);

    // The asset gets the checked sample count and scale 1 and becomes the active one.
    table[c.expectAsset]->renderScale = 0.5f;
    ApplyResolution(table, choice);
    EXPECT_EQ(engine::Screen::width(), c.expectWidth);
    EXPECT_EQ(engine::Screen::height(), c.expectHeight);
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_EQ(engine::RenderQuality::active(), table[c.expectAsset]);
    EXPECT_EQ(engine::RenderQuality::active()->msaaSampleCount, c.expectAppliedMsaa);
    EXPECT_EQ(engine::RenderQuality::active()->renderScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResolutionChoice, EqualShadowMapsPickTheFirstAndOrderDoesNotMatter) {
    auto asset = [](int shadow) {
        auto quality = std::make_shared<engine::RenderQuality>();
        quality->mainLightShadowmapResolution = shadow;
        return quality;
    };
    QualityTable table;
    // Out of order, with ties at both ends.
    table = {asset(4096), asset(2048), asset(1024), asset(2048), asset(4096)};
    EXPECT_EQ(ChooseResolution(table, 480, 1080, 2340, 420, 250, 1).assetIndex, 1) << "smallest above 1393";
    EXPECT_EQ(ChooseResolution(table, 480, 540, 960, 420, 250, 1).assetIndex, 2) << "smallest above 960";
    ResolutionChoice largest = ChooseResolution(table, 480, 1080, 2340, 420, 1000, 1);
    EXPECT_EQ(largest.assetIndex, 0) << "the first of the largest";
    EXPECT_EQ(largest.loggedIndex, -1);
    // Exactly the longer side is not larger than it.
    EXPECT_EQ(ChooseResolution(table, 480, 1024, 2048, 160, 160, 1).assetIndex, 0);
}

}  // namespace
