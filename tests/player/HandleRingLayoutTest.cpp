// The handles' rings laid out on the screen: apart by the gap whatever the bones' places, as large
// as the room allows, and the held ring left where the finger is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/HandleRingLayout.h"

namespace {

constexpr float kGap = 4.0f;
constexpr float kSmallest = 0.55f;
constexpr float kRadius = 22.0f;

struct LayoutCase {
    std::string name;
    std::vector<Vector2> centres;
    int held;  // index of the held ring, or -1
};

std::vector<HandleRing> Rings(const LayoutCase& layout) {
    std::vector<HandleRing> rings;
    for (size_t i = 0; i < layout.centres.size(); ++i)
        rings.push_back({layout.centres[i], kRadius, static_cast<int>(i) == layout.held});
    return rings;
}

class HandleRingLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(HandleRingLayout, EveryTwoRingsStandTheGapApart) {
    const LayoutCase& layout = GetParam();
    std::vector<HandleRing> rings = Rings(layout);
    LayOutHandleRings(rings, kGap, kSmallest);
    for (size_t i = 0; i < rings.size(); ++i) {
        EXPECT_GE(rings[i].scale, kSmallest) << "ring " << i;
        EXPECT_LE(rings[i].scale, 1.0f) << "ring " << i;
        for (size_t j = i + 1; j < rings.size(); ++j)
            EXPECT_GE(RingGap(rings[i], rings[j]), kGap) << "rings " << i << " and " << j;
    }
    if (layout.held >= 0) {
        const HandleRing& held = rings[static_cast<size_t>(layout.held)];
        EXPECT_EQ(held.centre, layout.centres[static_cast<size_t>(layout.held)]) << "the held ring stays put";
        EXPECT_EQ(held.scale, 1.0f) << "and keeps its size";
    }
    // A ring leaves its bone only by what shrinking could not clear: among idle rings by no more
    // than its radius, beside a held one (which gives way to nothing) by no more than two.
    const float reach = layout.held >= 0 ? 2 * kRadius : kRadius;
    for (size_t i = 0; i < rings.size(); ++i)
        EXPECT_LE((rings[i].centre - layout.centres[i]).magnitude(), reach) << "ring " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, HandleRingLayout,
                         ::testing::ValuesIn(std::vector<LayoutCase>{
                             {"FarApart", {{100, 100}, {300, 100}, {100, 400}, {300, 400}}, -1},
                             {"FistsOfAGuardTouching", {{260, 500}, {276, 500}, {230, 300}, {300, 300}}, -1},
                             {"FistsOnOnePoint", {{260, 500}, {260, 500}, {230, 300}, {300, 300}}, -1},
                             {"FourInAHuddle", {{270, 480}, {282, 486}, {276, 470}, {268, 492}}, -1},
                             {"ARowOfThree", {{200, 300}, {214, 300}, {228, 300}, {400, 600}}, -1},
                             {"HeldRingBesideAnother", {{260, 500}, {270, 500}}, 0},
                             {"HeldRingOnAnother", {{260, 500}, {260, 500}}, 1},
                         }),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(HandleRingLayoutSize, RingsKeepTheirFullSizeWithRoomAndShrinkAlikeWithLittle) {
    // Columns: distance between two rings' centres, the share each is drawn at.
    const std::pair<float, float> table[] = {
        {200.0f, 1.0f},
        {2 * kRadius + kGap, 1.0f},
        {kRadius + kGap, 0.5f},
    };
    for (auto [distance, share] : table) {
        std::vector<HandleRing> rings{{{0, 0}, kRadius}, {{distance, 0}, kRadius}};
        LayOutHandleRings(rings, kGap, 0.4f);
        EXPECT_NEAR(rings[0].scale, share, 1e-4f) << distance;
        EXPECT_NEAR(rings[1].scale, share, 1e-4f) << distance;
        EXPECT_NEAR(rings[0].centre.x, 0.0f, 1e-4f) << "shrinking was enough at " << distance;
    }
}

}  // namespace
