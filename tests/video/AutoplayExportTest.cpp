// The real executable plays the first level by itself, headless, and keeps its replay as a video:
// the file is read back with FFmpeg's own demuxer and decoders, picture and sound.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "VideoReader.h"
#include "engine/video/VideoFormat.h"

namespace fs = std::filesystem;

namespace {

// What the game says about the file it saved.
struct SavedReplay {
    std::string path;
    int frames = 0;
    double playedSeconds = 0.0;
    double recordedSeconds = 0.0;
    std::vector<double> blows;  // seconds into the video
};

struct GameRun {
    int status = -1;
    std::string log;
};

GameRun RunGame(const std::string& arguments) {
    GameRun run;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string command = std::string("'") + SLOWSTRIKE_GAME + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        run.log.append(buffer, read);
    run.status = ::pclose(pipe);
    return run;
}

std::optional<SavedReplay> SavedFrom(const std::string& log) {
    static const std::regex line(
        R"(\[ReplayExporter\] saved (.+): (\d+) frames, ([0-9.]+) s played, ([0-9.]+) s recorded, blows at([0-9. ]*|none))");
    std::smatch match;
    if (!std::regex_search(log, match, line))
        return std::nullopt;
    SavedReplay saved{match[1], std::stoi(match[2]), std::stod(match[3]), std::stod(match[4]), {}};
    std::istringstream blows(match[5].str());
    for (double moment; blows >> moment;)
        saved.blows.push_back(moment);
    return saved;
}

}  // namespace

TEST(AutoplayExport, AnAutoplayedLevelsReplayIsSavedWithPictureAndSound) {
    fs::path folder =
        fs::temp_directory_path() / ("slowstrike-video-AutoplayExport-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string extension = engine::video::VideoFormatForExtension(".mp4") ? ".mp4" : ".webm";
    fs::path path = folder / ("replay" + extension);

    // One install seed, so the run (which hit sound each blow draws, among the rest) is the same
    // every time.
    GameRun run = RunGame("--headless --autoplay --levels 1 --seed 1 --data-dir '" + folder.string() +
                          "' --export-replay '" + path.string() + "'");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("1 cleared"), std::string::npos) << run.log;
    std::optional<SavedReplay> saved = SavedFrom(run.log);
    ASSERT_TRUE(saved) << run.log;
    EXPECT_EQ(fs::path(saved->path), path);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(path), 20'000u);

    // The pictures of the first frame and of the blows' frames.
    auto frameOf = [](double seconds) { return static_cast<int>(std::lround(seconds * 30.0)); };
    DecodedVideo video = ReadVideo(path, [&](int index) {
        return index == 0 || std::any_of(saved->blows.begin(), saved->blows.end(),
                                         [&](double blow) { return frameOf(blow) == index; });
    });
    const double frame = 1.0 / 30.0;
    EXPECT_EQ(video.width, 540);
    EXPECT_EQ(video.height, 960);
    EXPECT_NEAR(video.framesPerSecond, 30.0, 0.01);
    EXPECT_EQ(static_cast<int>(video.frames.size()), saved->frames);
    // One whole pass: as long as the replay played. The recording's own estimate of that (which
    // the progress is measured against) ignores that a replayed time scale acts a frame late.
    EXPECT_NEAR(video.durationSeconds, saved->playedSeconds, frame);
    EXPECT_NEAR(video.durationSeconds, saved->recordedSeconds, 0.2) << "the recorded replay's length";

    // The first level has two enemies, each struck once: the frames of the blows show the scene,
    // not the opening shot again.
    ASSERT_EQ(saved->blows.size(), 2u) << run.log;
    const auto& first = video.frames.front();
    EXPECT_GT(FrameSpread(first), 5.0);
    for (double blow : saved->blows) {
        auto index = std::min(video.frames.size() - 1, static_cast<size_t>(frameOf(blow)));
        EXPECT_GT(FrameSpread(video.frames[index]), 5.0) << "blow at " << blow << " s";
        EXPECT_GT(FrameDifference(video.frames[index], first), 3.0) << "blow at " << blow << " s";
    }

    // The sound: the level's music all along, and the kick well above it at each blow.
    ASSERT_TRUE(video.hasSound);
    EXPECT_NEAR(video.sound.durationSeconds, video.durationSeconds, frame);
    double music = SoundLevel(video, 0.2, saved->blows.front() - 0.3);
    EXPECT_GT(music, 0.005) << "the music plays before the first blow";
    for (double blow : saved->blows) {
        double kick = SoundLevel(video, blow - frame, blow + 0.15);
        EXPECT_GT(kick, 2.0 * music) << "the kick at " << blow << " s over the music";
    }
    fs::remove_all(folder);
}
