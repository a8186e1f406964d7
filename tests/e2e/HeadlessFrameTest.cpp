// The real game, headless, through the main scene and the first level with a scripted pointer:
// the frame it leaves behind shows the staged level.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Picture {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    ~Picture() { stbi_image_free(pixels); }
    // Rows counted from the top, as the file stores them.
    const unsigned char* at(int x, int y) const { return pixels + 4 * (y * width + x); }
};

// How many pixels match, and their mean row (to tell what stands nearer the bottom of the frame).
struct Match {
    int count = 0;
    double meanRow = 0.0;
};

Match FindPixels(const Picture& picture, bool (*match)(const unsigned char*)) {
    Match found;
    double rows = 0.0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (match(picture.at(x, y))) {
                ++found.count;
                rows += y;
            }
    found.meanRow = found.count ? rows / found.count : 0.0;
    return found;
}

bool Orange(const unsigned char* p) {
    return p[0] > 150 && p[1] < 140 && p[2] < 80;
}
bool DarkRed(const unsigned char* p) {
    return p[0] > 60 && p[0] > 2.5 * p[1] && p[0] > 2.5 * p[2] && !Orange(p);
}
// The floor in shade: grey like the floor, but darker than its lit part.
bool ShadedFloor(const unsigned char* p) {
    int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
    return high < 110 && high - low < 25;
}

TEST(HeadlessFrame, ShowsTheStagedLevel) {
    // A folder per process: several checkouts may run their tests at once on one machine.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slowstrike-e2e-frame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string shot = (folder / "frame.png").string();
    std::string command = std::string(SLOWSTRIKE_GAME) + " --headless --frames 60 --script " +
                          SLOWSTRIKE_SOURCE_DIR + "/tests/e2e/press.txt --data-dir " +
                          (folder / "data").string() + " --screenshot " + shot + " 2>" +
                          (folder / "log.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Picture picture;
    int channels = 0;
    picture.pixels = stbi_load(shot.c_str(), &picture.width, &picture.height, &channels, 4);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);

    const unsigned char* sky = picture.at(10, 10);
    EXPECT_GT(sky[2], sky[0] + 20) << "a blue sky at the top";
    const unsigned char* ground = picture.at(10, picture.height - 10);
    EXPECT_LT(std::abs(ground[0] - ground[2]), 30) << "a grey floor at the bottom";
    Match fighter = FindPixels(picture, Orange);
    EXPECT_GT(fighter.count, 6000) << "the orange fighter";
    Match enemies = FindPixels(picture, DarkRed);
    EXPECT_GT(enemies.count, 6000) << "the two dark red enemies";
    EXPECT_LT(enemies.meanRow, fighter.meanRow) << "the enemies stand beyond the fighter, higher in the frame";
    EXPECT_GT(FindPixels(picture, ShadedFloor).count, 1000) << "their shadows on the floor";
    std::filesystem::remove_all(folder);
}

}  // namespace
