/*
 * Compares vectors, and lists of vectors, component by component within a tolerance, so that curve
 * tests can state expected points directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Vector3.h"

inline void ExpectNearVector(engine::Vector3 actual, engine::Vector3 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

inline void ExpectNearPoints(const std::vector<engine::Vector3>& actual,
                             const std::vector<engine::Vector3>& expected, float eps = 1e-5f) {
    /* A size mismatch ends this helper before the loop could index past the shorter list; the
       calling test carries on. */
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNearVector(actual[i], expected[i], eps);
    }
}
