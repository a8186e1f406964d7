// The replay of a cleared first level, played by a scripted finger, kept as a video and read
// back with FFmpeg's own demuxer and decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "VideoReader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "replay/LevelRecorder.h"
#include "replay/ReplayExporter.h"
#include "state/Data.h"
#include "state/GameData.h"
#include "state/LevelData.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

namespace fs = std::filesystem;

namespace {

std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The videos' own folder, named after the test and this process: other worktrees on the machine
// run the same tests at the same time.
fs::path VideoFolder() {
    fs::path folder =
        fs::temp_directory_path() / ("slowstrike-video-" + TestName() + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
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

ReplayExporter::LevelSource LevelOf(LevelSession& session) {
    return [&session] { return session.data().level.get(); };
}

}  // namespace

TEST(ReplayExport, AClearedLevelsReplayBecomesAVideoThatShowsTheBlow) {
    LevelSession session(TestName());
    fs::path path = VideoFolder() / "replay.mp4";
    if (!engine::video::VideoFormatForExtension(".mp4"))
        path.replace_extension(".webm");
    ReplayExporter exporter(*engine::RenderSystem::current(), LevelOf(session), path, {270, 480, 30});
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
    EXPECT_TRUE(video.hasSound) << "the level played its music and kicks";
    EXPECT_NEAR(video.sound.durationSeconds, video.durationSeconds, 1.0 / 30.0);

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
    fs::path path = VideoFolder() / "replay.gif";
    ReplayExporter exporter(*engine::RenderSystem::current(), LevelOf(session), path);
    EXPECT_EQ(exporter.state(), ReplayExporter::State::Failed);
    EXPECT_NE(exporter.error().find(".gif"), std::string::npos) << exporter.error();
    session.Frame();
    EXPECT_FALSE(fs::exists(path));
}

// The replay screen's save button: the next pass of the replay goes to the data folder's
// "Replays/", named after the level, and the screen says so.
TEST(ReplayExport, TheSaveButtonKeepsTheReplayInTheDataFolder) {
    LevelSession session(TestName());
    ASSERT_TRUE(ClearFirstLevel(session));
    std::shared_ptr<LevelData> level = session.data().level;
    ASSERT_TRUE(session.RunUntil([&] { return level->replay; }, 600)) << "the replay";
    UiReplay& replay = *session.data().game->ui->replay();
    ASSERT_TRUE(replay.saveButton());
    session.Frame();
    if (!ShotsFolder().empty())
        session.Screenshot(ShotsFolder() + "/replay-save-button.png");
    replay.saveButton()->SetJustClicked(true);
    session.Frame();
    ASSERT_TRUE(replay.exporter());
    ASSERT_TRUE(session.RunUntil([&] { return replay.exporter()->finished(); }, 3000));
    ASSERT_EQ(replay.exporter()->state(), ReplayExporter::State::Done) << replay.exporter()->error();
    session.Frame();
    if (!ShotsFolder().empty())
        session.Screenshot(ShotsFolder() + "/replay-saved.png");

    fs::path saved = replay.exporter()->path();
    EXPECT_EQ(saved.parent_path(), fs::path(engine::Application::persistentDataPath()) / "Replays");
    EXPECT_EQ(saved.filename().string().rfind(level->name, 0), 0u) << saved;
    DecodedVideo video = ReadVideo(saved);
    EXPECT_EQ(video.width, engine::Screen::width());
    EXPECT_EQ(video.height, engine::Screen::height());
    EXPECT_GT(video.frames.size(), 30u);
    ASSERT_TRUE(replay.saveText());
    EXPECT_EQ(replay.saveText()->text, "已保存 " + saved.filename().string());
}
