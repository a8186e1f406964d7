// Every level reads at its first posing phase: each handle's ring stands out from what lies just
// outside it, by a contrast ratio of at least 3:1 (relative luminance, as for text on a
// background), on the real game's offscreen frame.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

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

// Mean luminance of the pixels between two radii (fractions of the handle's half size).
double Band(const Image& image, engine::Rect rect, float inner, float outer) {
    const float cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2, half = rect.width / 2;
    double sum = 0;
    int count = 0;
    for (int y = int(cy - half * outer) - 1; y <= int(cy + half * outer) + 1; ++y)
        for (int x = int(cx - half * outer) - 1; x <= int(cx + half * outer) + 1; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                continue;
            float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / half;
            if (r >= inner && r <= outer) {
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
    int rings = 0;
    for (PlayerIkType type :
         {PlayerIkType::LeftHand, PlayerIkType::RightHand, PlayerIkType::LeftLeg, PlayerIkType::RightLeg}) {
        PlayerIkUi* handle = session.Handle(type);
        if (!handle || !handle->gameObject()->activeInHierarchy())
            continue;
        ++rings;
        const engine::Rect rect = engine::RectTransform::Of(handle->gameObject())->screenRect();
        // The ring's solid band and a band as wide just beyond its soft outer edge.
        const double ring = Band(image, rect, 0.66f, 0.80f);
        const double around = Band(image, rect, 0.92f, 1.10f);
        const double contrast = (std::max(ring, around) + 0.05) / (std::min(ring, around) + 0.05);
        std::printf("%s handle %d: ring %.3f, around %.3f, contrast %.2f:1\n", level.name.c_str(), int(type),
                    ring, around, contrast);
        EXPECT_GE(contrast, 3.0) << "handle " << int(type) << " at (" << rect.x << ", " << rect.y << ")";
    }
    EXPECT_EQ(rings, 4) << "every limb's handle shows";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReadable, ::testing::ValuesIn(LevelCases()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

}  // namespace
