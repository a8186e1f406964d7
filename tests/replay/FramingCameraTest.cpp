// A level camera keeps its picture's width on a screen narrower than the 9:16 it was set for.
#include <gtest/gtest.h>

#include <cmath>

#include "replay/FramingCamera.h"

namespace {

// Half the width seen at distance 1, for a vertical field of view in degrees. For 50 degrees at
// 9:16 it is tan(25°) * 0.5625, about 0.262.
float HalfWidthSlope(float fieldOfView, float aspect) {
    return std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f) * aspect;
}

TEST(FramingCamera, ANarrowerScreenOpensTheFieldOfViewToKeepTheWidth) {
    struct Case {
        float aspect;
        bool opens;
    };
    // The first case equals the reference aspect and the second is wider, so both keep 50 degrees.
    // At 1080/2340, about 0.46, the angle must open to roughly 59 degrees.
    for (Case c : {Case{9.0f / 16.0f, false}, Case{3.0f / 4.0f, false}, Case{1080.0f / 2340.0f, true},
                   Case{0.4f, true}}) {
        SCOPED_TRACE(c.aspect);
        float opened = FramingCamera::WidthKeepingFieldOfView(50.0f, 9.0f / 16.0f, c.aspect);
        if (!c.opens) {
            EXPECT_FLOAT_EQ(opened, 50.0f) << "a screen at least as wide shows the field of view as set";
            continue;
        }
        EXPECT_GT(opened, 50.0f);
        EXPECT_NEAR(HalfWidthSlope(opened, c.aspect), HalfWidthSlope(50.0f, 9.0f / 16.0f), 1e-4f)
            << "the same width";
    }
}

}  // namespace
