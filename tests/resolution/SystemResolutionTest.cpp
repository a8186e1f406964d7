// The system service's resolution on a phone screen: applied at start from the system record,
// stepped after each level by the measured frame rate, kept in the record.
#include "QualityAssets.h"
#include "SystemFixture.h"
#include "engine/render/Screen.h"

namespace {

// Starts the system service on a simulated phone of 1080 x 2340 pixels at 420 dpi. Screen and the
// active render quality are static state that outlives a test, so the tear-down puts them back,
// setting 160 dpi explicitly after the reset.
class SystemResolutionTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        engine::Screen::Reset();
        engine::Screen::SetPhysicalSize(1080, 2340);
        engine::Screen::SetDpi(420);
    }
    void TearDown() override {
        engine::Screen::Reset();
        engine::Screen::SetDpi(160);
        engine::RenderQuality::SetActive(nullptr);
        SystemTest::TearDown();
    }
    // A stored record must be written before this call, and the assets must be in place before
    // ManualStart, because the resolution is already chosen there.
    SystemService* StartOnPhone() {
        SystemService* service = MakeService();
        service->resolutionSettings.urpAssets = ShippedQualityTable();
        service->ManualStart({{0, "df", {"Default"}}}, nullptr);
        return service;
    }
    // One level of `frames` frames of dt seconds each, cleared.
    void PlayLevel(SystemService* service, int frames, float dt) {
        // The rate is frames over their summed time, so 20 frames of 1/20 s measure as 20 fps.
        service->OnLevelStart();
        RunFrames(frames, dt);
        service->OnLevelEnd();
    }
    // Gives the field as JSON text, so a density kept as a float reads "275.0" and a sample count
    // "4"; an absent field reads "null".
    static std::string Stored(const char* field) {
        auto record = nlohmann::json::parse(StoredRecord());
        return record[field].dump();
    }
};

TEST_F(SystemResolutionTest, AFreshInstallRendersAt250DpiWithTheMatchingAsset) {
    SystemService* service = StartOnPhone();
    EXPECT_TRUE(LoggedLine(
        "SetReso: physicalDpi=420 settingDpi=250 1080x2340 scale=0.5952381 shadow=2048 msaa=1 index=1"));
    // 1080 * 250 / 420 = 642.9 and 2340 * 250 / 420 = 1392.9, both rounded up. The smallest shadow
    // map larger than 1393 is 2048, hence asset 1.
    EXPECT_EQ(engine::Screen::width(), 643);
    EXPECT_EQ(engine::Screen::height(), 1393);
    EXPECT_EQ(service->ScreenWidth(), 643);
    EXPECT_EQ(service->ScreenHeight(), 1393);
    EXPECT_NEAR(service->ScreenDpi(), 250.0f, 1e-3f);
    EXPECT_EQ(engine::RenderQuality::active(), service->resolutionSettings.urpAssets[1]);
}

TEST_F(SystemResolutionTest, AStoredDensityBelowTheMinimumIsReplacedByTheEffectiveOne) {
    StoreRecord(R"({"urpDpi":150,"msaa":4,"testGroupAssigned":true})");
    SystemService* service = StartOnPhone();
    // 150 dpi would give 386 pixels across, so the short side is held at 480. The density becomes
    // 420 * 480 / 1080 = 186.67, which is written back to the record.
    EXPECT_EQ(engine::Screen::width(), 480);
    EXPECT_EQ(engine::Screen::height(), 1040);
    EXPECT_EQ(engine::RenderQuality::active()->msaaSampleCount, 4);
    EXPECT_NEAR(service->ScreenDpi(), 186.6667f, 1e-3f);
    EXPECT_NEAR(std::stof(Stored("urpDpi")), 186.6667f, 1e-3f);
}

TEST_F(SystemResolutionTest, FastLevelsRaiseTheDensityToTheScreensThenTheAntiAliasing) {
    SystemService* service = StartOnPhone();
    PlayLevel(service, 60, 1.0f / 60.0f);
    EXPECT_TRUE(LoggedLine("TryChangeReso: 60.00 dpi: 250 -> 275 msaa: 1 -> 1"));
    EXPECT_EQ(Stored("urpDpi"), "275.0");
    EXPECT_EQ(engine::Screen::width(), static_cast<int>(std::ceil(1080 * 275.0f / 420.0f)));

    // 275, 302.5, 332.75, 366.03, 402.63, then capped at the screen's 420; then 2 and 4 samples.
    for (int level = 0; level < 7; ++level)
        PlayLevel(service, 60, 1.0f / 60.0f);
    EXPECT_EQ(Stored("urpDpi"), "420.0");
    EXPECT_EQ(Stored("msaa"), "4");
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::RenderQuality::active()->msaaSampleCount, 4);
    EXPECT_EQ(engine::RenderQuality::active(), service->resolutionSettings.urpAssets[2]);
    lines.clear();
    PlayLevel(service, 60, 1.0f / 60.0f);
    EXPECT_TRUE(LoggedLine("TryChangeReso: 60.00 dpi: 420 -> 420 msaa: 4 -> 4"));
    for (const Line& line : lines)
        EXPECT_NE(line.text.rfind("SetReso:", 0), 0u) << "nothing changed, nothing applied";
}

TEST_F(SystemResolutionTest, SlowLevelsDropTheAntiAliasingFirstThenTheDensityBelow24Fps) {
    StoreRecord(R"({"urpDpi":250,"msaa":2,"testGroupAssigned":true})");
    SystemService* service = StartOnPhone();
    // At 20 fps the samples fall from 2 to 1 first, and 30 fps changes nothing. Only the next 20
    // fps level, with no samples left to take, cuts the density by a tenth.
    PlayLevel(service, 20, 1.0f / 20.0f);
    EXPECT_EQ(Stored("msaa"), "1");
    EXPECT_EQ(Stored("urpDpi"), "250.0");
    PlayLevel(service, 30, 1.0f / 30.0f);
    EXPECT_TRUE(LoggedLine("TryChangeReso: 30.00 dpi: 250 -> 250 msaa: 1 -> 1"));
    EXPECT_EQ(Stored("urpDpi"), "250.0");
    PlayLevel(service, 20, 1.0f / 20.0f);
    EXPECT_TRUE(LoggedLine("TryChangeReso: 20.00 dpi: 250 -> 225 msaa: 1 -> 1"));
    EXPECT_EQ(Stored("urpDpi"), "225.0");
    EXPECT_EQ(engine::Screen::width(), static_cast<int>(std::ceil(1080 * 225.0f / 420.0f)));
}

// A window resized on the desktop is a new screen for the same density: the resolution is chosen
// again (here the smaller window's short side falls below the minimum), and the record keeps the
// density the player's device asked for.
TEST_F(SystemResolutionTest, AResizedWindowIsRenderedAtTheSameDensityForItsNewSize) {
    SystemService* service = StartOnPhone();
    lines.clear();
    engine::Screen::Resize(540, 1170);
    RunFrames(1);
    EXPECT_TRUE(LoggedLine(
        "SetReso: physicalDpi=420 settingDpi=250 540x1170 scale=0.8888889 shadow=2048 msaa=1 index=1"));
    // 540 * 250 / 420 = 321 is below 480, so the scale becomes 480 / 540. The record must still
    // keep 250 and not the effective 373, unlike at start, where the effective density replaces
    // the stored one.
    EXPECT_EQ(engine::Screen::width(), 480);
    EXPECT_EQ(engine::Screen::height(), 1040);
    EXPECT_EQ(service->ScreenWidth(), 480);
    EXPECT_EQ(Stored("urpDpi"), "250.0");

    engine::Screen::Resize(1080, 2340);
    RunFrames(1);
    EXPECT_EQ(engine::Screen::width(), 643);
    EXPECT_EQ(engine::Screen::height(), 1393);
    lines.clear();
    // Rendering at 643 x 1393 in a 1080 x 2340 window must not itself count as a resize, or the
    // size would be chosen anew on later frames.
    RunFrames(3);
    for (const Line& line : lines)
        EXPECT_NE(line.text.rfind("SetReso:", 0), 0u) << "an unchanged window is not chosen for again";
}

}  // namespace
