// Every level reads at its first posing phase: each handle's ring stands out from what lies just
// outside it, by a contrast ratio of at least 3:1 (relative luminance, as for text on a
// background), on the real game's offscreen frame.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "LevelCases.h"
#include "LevelDrag.h"
#include "LevelSession.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerIkUi.h"
#include "state/Data.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Relative luminance of the pixel at a screen point (origin bottom-left, as the UI's).
    double Luminance(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
        auto linear = [](unsigned char c) {
            double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
    }
};

Image Load(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (data) {
        image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
        stbi_image_free(data);
    }
    return image;
}

bool Inside(const std::vector<engine::Rect>& others, float x, float y) {
    for (const engine::Rect& other : others)
        if (std::hypot(x - (other.x + other.width / 2), y - (other.y + other.height / 2)) <= other.width / 2)
            return true;
    return false;
}

// Mean luminance of the pixels between two radii (fractions of the handle's half size), leaving out
// those inside another handle (two fists held close put one ring beside the other).
double Band(const Image& image, engine::Rect rect, float inner, float outer,
            const std::vector<engine::Rect>& others) {
    const float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2, half = rect.width / 2;
    double sum = 0;
    int count = 0;
    for (int y = int(cy - half * outer) - 1; y <= int(cy + half * outer) + 1; ++y)
        for (int x = int(cx - half * outer) - 1; x <= int(cx + half * outer) + 1; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / half;
            if (r >= inner && r <= outer && !Inside(others, x + 0.5f, y + 0.5f)) {
                sum += image.Luminance(x, y);
                ++count;
            }
        }
    return count > 0 ? sum / count : 0;
}

class LevelReadable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelReadable, EveryHandleRingStandsOutFromWhatLiesAroundIt) {
    const LevelCase& level = GetParam();
    LevelSession session("Readable-" + level.name, Save(level));
    ASSERT_TRUE(WaitForSetIk(session));
    // A few frames in: the handles are up, and no strike has landed yet in any level.
    session.RunUntil([] { return false; }, 3);
    const std::string shot = session.folder() + "/posing.png";
    ASSERT_TRUE(session.Screenshot(shot));
    if (auto shots = ShotsFolder(); !shots.empty())
        std::filesystem::copy_file(shot, shots + "/readable-" + level.name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    const Image image = Load(shot);
    ASSERT_GT(image.width, 0);
    const PlayerIkType limbs[] = {PlayerIkType::LeftHand, PlayerIkType::RightHand, PlayerIkType::LeftLeg,
                                  PlayerIkType::RightLeg};
    std::vector<std::pair<PlayerIkType, engine::Rect>> shown;
    for (PlayerIkType type : limbs)
        if (PlayerIkUi* handle = session.Handle(type); handle && handle->gameObject()->activeInHierarchy())
            shown.emplace_back(type, engine::RectTransform::Of(handle->gameObject())->screenRect());
    const int rings = static_cast<int>(shown.size());
    for (const auto& [type, rect] : shown) {
        std::vector<engine::Rect> others;
        for (const auto& [otherType, otherRect] : shown)
            if (otherType != type)
                others.push_back(otherRect);
        // The ring is white with a dark outline: on dark ground the white stands out, on light
        // ground the outline does. Each is measured against a band just beyond the outline's edge.
        const double ring = Band(image, rect, 0.66f, 0.80f, others);
        const double outline = Band(image, rect, 0.86f, 0.90f, others);
        const double around = Band(image, rect, 0.94f, 1.10f, others);
        auto ratio = [](double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); };
        const double contrast = std::max(ratio(ring, around), ratio(outline, around));
        std::printf("%s handle %d: ring %.3f, outline %.3f, around %.3f, contrast %.2f:1\n",
                    level.name.c_str(), int(type), ring, outline, around, contrast);
        EXPECT_GE(contrast, 3.0) << "handle " << int(type) << " at (" << rect.x << ", " << rect.y << ")";
    }
    EXPECT_EQ(rings, 4) << "every limb's handle shows";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReadable, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
