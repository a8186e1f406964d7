// The real game, headless, through the main scene and the first level with a scripted pointer:
// the frame it leaves behind shows the staged level.
#include <gtest/gtest.h>
#include <stb_image.h>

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

int CountPixels(const Picture& picture, bool (*match)(const unsigned char*)) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) count += match(picture.at(x, y));
    return count;
}

TEST(HeadlessFrame, ShowsTheStagedLevel) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "slowstrike-e2e-frame";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string shot = (folder / "frame.png").string();
    std::string command = std::string(SLOWSTRIKE_GAME) + " --headless --frames 60 --script " + SLOWSTRIKE_SOURCE_DIR +
                          "/tests/e2e/press.txt --data-dir " + (folder / "data").string() + " --screenshot " + shot +
                          " 2>" + (folder / "log.txt").string();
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
    int fighter = CountPixels(picture, [](const unsigned char* p) { return p[0] > 150 && p[1] < 140 && p[2] < 80; });
    EXPECT_GT(fighter, 5000) << "the orange fighter in the middle";
    int shadow = CountPixels(picture, [](const unsigned char* p) { return p[0] < 90 && p[1] < 90 && p[2] < 100; });
    EXPECT_GT(shadow, 500) << "its shadow on the floor";
    std::filesystem::remove_all(folder);
}

}  // namespace
