// The replay of a cleared first level, played by a scripted finger, kept as a video and read
// back with FFmpeg's own demuxer and decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "VideoReader.h"
#include "engine/render/RenderSystem.h"
#include "frame/Data.h"
#include "frame/LevelData.h"
#include "replay/LevelRecorder.h"
#include "replay/ReplayExporter.h"

namespace fs = std::filesystem;

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

bool ClearFirstLevel(LevelSession& session) {
    if (!LandBlow(session))
        return false;
    // The second enemy covers its chest with a shield: a kick to its hips.
    return LandBlow(session, PlayerIkType::LeftLeg, HipsOf);
}

// The unscaled moment of the replay at which recorded frame `index` plays.
double ReplayMomentOf(const LevelRecorder& recorder, float minTimeScale, size_t index) {
    double seconds = 0.0;
    float previous = 0.0f;
    for (size_t i = 0; i <= index && i < recorder.times().size(); ++i) {
        float scale = std::max(recorder.timeScales()[i], minTimeScale);
        seconds += (recorder.times()[i] - previous) / scale;
        previous = recorder.times()[i];
    }
    return seconds;
}

}  // namespace

TEST(ReplayExport, AClearedLevelsReplayBecomesAVideoThatShowsTheBlow) {
    LevelSession session(TestName());
    fs::path path = fs::path(session.folder()) / "replay.mp4";
    if (!engine::video::VideoFormatForExtension(".mp4"))
        path.replace_extension(".webm");
    ReplayExporter exporter(*engine::RenderSystem::current(), path, {270, 480, 30});
    ASSERT_TRUE(ClearFirstLevel(session));
    // How long the first pass of the replay plays, on the clock the player watches it by.
    double passSeconds = 0.0;
    bool passStarted = false, passEnded = false;
    auto watch = [&] {
        LevelRecorder* recorder = session.data().level->levelRecorder.get();
        bool playing = recorder && session.data().level->replay && recorder->playing();
        passStarted = passStarted || playing;
        if (passStarted && !passEnded) {
            passSeconds += Time::unscaledDeltaTime;
            passEnded = recorder->normalizedTime() >= 1.0f;
        }
        return exporter.finished();
    };
    ASSERT_TRUE(session.RunUntil(watch, 3000)) << "the export of one replay pass";
    ASSERT_TRUE(passEnded);
    ASSERT_EQ(exporter.state(), ReplayExporter::State::Done) << exporter.error();
    EXPECT_FLOAT_EQ(exporter.progress(), 1.0f);

    std::shared_ptr<LevelData> level = session.data().level;
    const LevelRecorder& recorder = *level->levelRecorder;
    DecodedVideo video = ReadVideo(path);
    EXPECT_EQ(video.width, 270);
    EXPECT_EQ(video.height, 480);
    EXPECT_NEAR(video.framesPerSecond, 30.0, 0.01);
    EXPECT_NEAR(video.durationSeconds, passSeconds, 1.0 / 30.0);
    EXPECT_NEAR(ReplayExporter::ReplaySeconds(recorder, level->replayMinTimeScale), passSeconds, 0.2)
        << "the length the progress is measured against";
    EXPECT_EQ(static_cast<int>(video.frames.size()), exporter.framesCaptured());
    ASSERT_GT(video.frames.size(), 30u);

    // The frames where the blows land: not blank, and not the opening shot again.
    const auto& first = video.frames.front();
    EXPECT_GT(FrameSpread(first), 5.0) << "the opening frame shows the scene";
    int blows = 0;
    for (size_t i = 0; i < recorder.attacks().size(); ++i) {
        if (!recorder.attacks()[i])
            continue;
        ++blows;
        size_t frame =
            std::min(video.frames.size() - 1,
                     static_cast<size_t>(ReplayMomentOf(recorder, level->replayMinTimeScale, i) * 30.0));
        EXPECT_GT(FrameSpread(video.frames[frame]), 5.0) << "blow " << blows << " at video frame " << frame;
        EXPECT_GT(FrameDifference(video.frames[frame], first), 3.0)
            << "blow " << blows << " at video frame " << frame;
        if (blows == 1 && !ShotsFolder().empty())
            stbi_write_png((ShotsFolder() + "/replay-export-blow.png").c_str(), video.width, video.height, 3,
                           video.frames[frame].data(), video.width * 3);
    }
    EXPECT_EQ(blows, 2);
}

// A file name the encoder cannot serve fails at once, with the reason, and writes nothing.
TEST(ReplayExport, AnUnknownVideoTypeFailsWithItsReason) {
    LevelSession session(TestName());
    fs::path path = fs::path(session.folder()) / "replay.gif";
    ReplayExporter exporter(*engine::RenderSystem::current(), path);
    EXPECT_EQ(exporter.state(), ReplayExporter::State::Failed);
    EXPECT_NE(exporter.error().find(".gif"), std::string::npos) << exporter.error();
    session.Frame();
    EXPECT_FALSE(fs::exists(path));
}
