/*
 * Feeds painted frames and timed sound cues through the exporter, then checks the resulting file
 * by decoding it again. The parameterized tests run once per container and skip those this
 * machine's libavcodec cannot encode. The failure tests provoke an error or cut an export short,
 * and expect an empty folder afterwards. Tests that write files use a folder of their own, so
 * listing it shows what an export left behind. The last test drives the encoder directly, without
 * the exporter around it.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "CaseName.h"
#include "VideoReader.h"
#include "engine/audio/SoundMixer.h"
#include "engine/video/VideoExport.h"
#include "engine/video/VideoFileEncoder.h"
#include "engine/video/VideoFormat.h"

namespace fs = std::filesystem;
using namespace engine::video;

namespace {

// The process id keeps parallel runs apart, the suite and test name keep the tests of one run
// apart. Leftovers are deleted first, since some tests compare the full listing of this folder. A
// second call within one test would wipe the files made after the first.
fs::path TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder = fs::temp_directory_path() / ("slowstrike-video-" + std::to_string(::getpid())) /
                      (CaseNameOf(std::string(info->test_suite_name()) + "_" + info->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A frame in the layout glReadPixels gives (bottom row first): red over blue, with a white
// square that moves right a little every frame, so frames differ from each other.
std::vector<std::uint8_t> Pattern(int width, int height, int index) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row;  // the picture's own row, top first
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<size_t>(row) * width + x) * 4;
            // The square is 16 by 16 pixels, at x 4-19 in frame 0 and two pixels further right
            // each frame. In a 96-wide picture frame 44 starts it at x = 92, so four columns
            // remain visible; the loop bounds clip the rest.
            bool square =
                x >= 4 + index * 2 && x < 20 + index * 2 && y >= height / 2 - 8 && y < height / 2 + 8;
            bool top = y < height / 2;
            p[0] = square ? 255 : top ? 220 : 20;
            p[1] = square ? 255 : 20;
            p[2] = square ? 255 : top ? 20 : 220;
            p[3] = 255;
        }
    }
    return rgba;
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct FormatCase {
    const char* extension;
};

class VideoFormats : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

// A whole export through the encoding thread, read back by FFmpeg's own demuxer and decoder.
TEST_P(VideoFormats, ExportReadsBackWithItsSizeRateLengthAndPicture) {
    auto format = VideoFormatForExtension(GetParam().extension);
    if (!format)
        GTEST_SKIP() << "this libavcodec cannot encode " << GetParam().extension;
    const int width = 96, height = 64, fps = 30, count = 45;
    fs::path path = TestFolder() / (std::string("clip") + GetParam().extension);

    VideoExport video(path, {width, height, fps, true}, *format, count, 3);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(video.PushFrame(Pattern(width, height, i).data()));
    VideoExportProgress result = video.Finish();
    ASSERT_FALSE(result.failed()) << result.error;
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.framesWritten, count);
    EXPECT_FLOAT_EQ(result.fraction(), 1.0f);
    // The finished clip is the sole entry, so no working file stays beside it.
    EXPECT_EQ(FileNames(path.parent_path()), std::vector<std::string>{path.filename().string()});

    DecodedVideo decoded = ReadVideo(path);
    // libavformat may name a demuxer by a list, such as "matroska,webm", so the test searches for
    // the part it wants.
    EXPECT_EQ(decoded.container.find(format->muxerName == "mp4" ? "mp4" : "webm") != std::string::npos, true)
        << decoded.container;
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    EXPECT_NEAR(decoded.framesPerSecond, fps, 0.01);
    // 45 frames at 30 per second last 1.5 s; one frame of slack covers the rounding of timestamps.
    EXPECT_NEAR(decoded.durationSeconds, count / double(fps), 1.0 / fps);
    ASSERT_EQ(decoded.frames.size(), size_t(count));
    // Upright: the red half on top, the blue half below.
    auto top = decoded.Pixel(0, width - 4, 4), bottom = decoded.Pixel(0, width - 4, height - 4);
    // Painted as 220 against 20, but lossy coding and the colour conversion shift the values,
    // hence the wide limits. Both probes sit at x = 92, clear of the square in frame 0. A picture
    // written bottom row first would swap the two and fail.
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.b, 90);
    EXPECT_GT(bottom.b, 150);
    EXPECT_LT(bottom.r, 90);
    // The square moved: the last frame is not the first one again.
    EXPECT_GT(FrameDifference(decoded.frames.front(), decoded.frames.back()), 2.0);
}

// A short tone one second in: the file's sound track is as long as its picture, and sounds only
// where the tone was cued.
TEST_P(VideoFormats, TheSoundTrackPlaysItsCuesAtTheirMoments) {
    auto format = VideoFormatForExtension(GetParam().extension);
    if (!format)
        GTEST_SKIP() << "this libavcodec cannot encode " << GetParam().extension;
    if (format->soundEncoderName.empty())
        GTEST_SKIP() << "this libavcodec has no sound encoder for " << format->muxerName;
    const int width = 64, height = 64, fps = 30, count = 60, rate = 48000;
    // A fifth of a second at 44100 Hz, 8820 samples. The track runs at 48000 Hz, so the mix has to
    // resample; without that the tone would play too fast and end after about 0.18 s.
    std::vector<std::int16_t> tone(44100 / 5);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(16000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
    engine::SoundMixer::Cue start;
    start.voice = 1;
    start.at = 1.0;
    start.samples = {std::make_shared<const std::vector<std::int16_t>>(tone), 1, 44100};
    fs::path path = TestFolder() / (std::string("sound") + GetParam().extension);

    VideoSettings settings{width, height, fps, true};
    settings.soundSampleRate = rate;
    VideoExport video(path, settings, *format, count, 3);
    for (int i = 0; i < count; ++i) {
        std::vector<engine::SoundMixer::Cue> cues;
        // Frame 30 is shown at 30 / 30 = 1.0 s, the moment the cue names, so the cue arrives
        // together with the frame it belongs to.
        if (i == 30)
            cues.push_back(start);
        ASSERT_TRUE(video.PushFrame(Pattern(width, height, i).data(), cues));
    }
    VideoExportProgress result = video.Finish();
    ASSERT_FALSE(result.failed()) << result.error;

    DecodedVideo decoded = ReadVideo(path);
    ASSERT_TRUE(decoded.hasSound);
    EXPECT_EQ(decoded.sound.sampleRate, rate);
    EXPECT_EQ(decoded.sound.channels, 2);
    EXPECT_NEAR(decoded.sound.durationSeconds, decoded.durationSeconds, 1.0 / fps);
    EXPECT_NEAR(decoded.sound.samples.size() / double(rate), count / double(fps), 1.0 / fps);
    // The tone fills 1.0 to 1.2 s. The middle window stays 30 ms inside both ends and the quiet
    // ones at least 100 ms away, because lossy sound codecs smear edges. A sine's root mean square
    // is its peak over the square root of 2: 0.488 gives about 0.345.
    EXPECT_LT(SoundLevel(decoded, 0.1, 0.9), 0.01) << "silent before the tone";
    EXPECT_NEAR(SoundLevel(decoded, 1.03, 1.17), 16000.0 / 32768.0 / std::sqrt(2.0), 0.06) << "the tone";
    EXPECT_LT(SoundLevel(decoded, 1.35, 1.95), 0.01) << "silent after it";
}

// GoogleTest allows only letters, digits and underscores in a case name, so the extension with its
// dot cannot serve as it is.
INSTANTIATE_TEST_SUITE_P(Containers, VideoFormats, ::testing::Values(FormatCase{".mp4"}, FormatCase{".webm"}),
                         [](const auto& info) { return CaseNameOf(info.param.extension); });

TEST(VideoFormatChoice, PrefersH264AndKnowsOnlyItsContainers) {
    auto chosen = ChooseVideoFormat();
    ASSERT_TRUE(chosen) << "neither H.264 nor VP9 can be encoded here";
    if (VideoFormatForExtension(".mp4"))
        EXPECT_EQ(chosen->extension, ".mp4");
    else
        EXPECT_EQ(chosen->extension, ".webm");
    EXPECT_FALSE(VideoFormatForExtension(".avi"));
    EXPECT_FALSE(VideoFormatForExtension(""));
}

// Failures say what went wrong and where, and leave the folder as it was.
TEST(VideoFailures, BadSizesAndUnwritablePlacesLeaveNoFile) {
    auto format = ChooseVideoFormat();
    ASSERT_TRUE(format);
    fs::path folder = TestFolder();
    struct Case {
        const char* name;
        fs::path path;
        VideoSettings settings;
        const char* says;
    } cases[] = {
        {"odd size", folder / "odd.mp4", {95, 64, 30, true}, "must be even"},
        {"empty size", folder / "empty.mp4", {0, 0, 30, true}, "is empty"},
        {"bad rate", folder / "rate.mp4", {64, 64, 0, true}, "frame rate"},
        {"missing folder", folder / "no" / "such" / "clip.mp4", {64, 64, 30, true}, "cannot write"},
    };
    for (const Case& c : cases) {
        VideoExport video(c.path, c.settings, *format, 10);
        // At least 2 by 2 pixels, so the 0 by 0 case still hands over a real buffer, of 16 bytes.
        std::vector<std::uint8_t> frame(static_cast<size_t>(std::max(c.settings.width, 2)) *
                                        std::max(c.settings.height, 2) * 4);
        // The result is left unchecked here: the failure has to show in what Finish returns,
        // whether it came up early or late.
        video.PushFrame(frame.data());
        VideoExportProgress result = video.Finish();
        EXPECT_TRUE(result.failed()) << c.name;
        EXPECT_FALSE(result.finished) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.path.filename().string()), std::string::npos)
            << c.name << ": " << result.error;
        EXPECT_FALSE(video.PushFrame(frame.data())) << c.name;
    }
    // An empty listing also shows that the missing "no/such" folders were not created on the way.
    EXPECT_TRUE(FileNames(folder).empty());
}

TEST(VideoFailures, AbandonedOrEmptyExportsLeaveNoFile) {
    auto format = ChooseVideoFormat();
    ASSERT_TRUE(format);
    fs::path folder = TestFolder();
    const int width = 64, height = 64;
    {
        // The inner scope makes the destructor run before the folder is listed. Ten frames have
        // been pushed by then, so it has to clean up after an export already under way.
        VideoExport video(folder / ("abandoned" + format->extension), {width, height, 30, true}, *format);
        for (int i = 0; i < 10; ++i)
            video.PushFrame(Pattern(width, height, i).data());
    }  // closed without Finish: a game quit mid-export
    // Still alive when the folder is listed below, so Finish itself, not the destructor, must
    // leave nothing behind.
    VideoExport empty(folder / ("empty" + format->extension), {width, height, 30, true}, *format);
    VideoExportProgress result = empty.Finish();
    EXPECT_TRUE(result.failed());
    EXPECT_NE(result.error.find("no frames"), std::string::npos) << result.error;
    EXPECT_TRUE(FileNames(folder).empty());
}

TEST(VideoFileEncoderDirect, FinishesOnceAndRefusesLaterFrames) {
    auto format = ChooseVideoFormat();
    ASSERT_TRUE(format);
    fs::path path = TestFolder() / ("direct" + format->extension);
    VideoFileEncoder encoder(path, {64, 32, 60, false}, *format);
    std::vector<std::uint8_t> frame(64 * 32 * 4, 128);
    for (int i = 0; i < 6; ++i)
        encoder.AddFrame(frame.data());
    encoder.Finish();
    encoder.Finish();
    EXPECT_THROW(encoder.AddFrame(frame.data()), std::logic_error);
    // Read while the encoder is still alive, so Finish alone must have completed the file and put
    // it at its path.
    DecodedVideo decoded = ReadVideo(path);
    EXPECT_EQ(decoded.frames.size(), 6u);
    EXPECT_NEAR(decoded.framesPerSecond, 60, 0.01);
}
