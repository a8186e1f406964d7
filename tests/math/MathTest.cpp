/*
 * Pins down the conventions of the math types with small cases worked out by hand: left-handed
 * rotations, the order of Euler turns, clamping, clip range and the treatment of degenerate input.
 * Each test stands alone and shares only the tolerance helper. Rotations are mostly compared by
 * their effect on a vector or by the angle between them, as different numbers can describe the
 * same rotation.
 */
#include <gtest/gtest.h>

#include "CaseName.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The cut-off lies between the lengths 1e-6 and 2e-5: the shorter vector becomes exactly zero, the
// longer one a unit vector.
TEST(Vector3Test, NormalizedIsZeroBelowThreshold) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().sqrMagnitude(), 0.0f);
    ExpectNear(Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f});
    EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
}

// At t = 1.5 the clamped form stops at the end, 2, while the other runs on to 2 * 1.5 = 3. The
// scalar Lerp clamps as well: t = -1 counts as 0 and gives 1.
TEST(Vector3Test, LerpClampsAndUnclampedDoesNot) {
    ExpectNear(Vector3::Lerp({0, 0, 0}, {2, 0, 0}, 1.5f), {2, 0, 0});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {2, 0, 0}, 1.5f), {3, 0, 0});
    EXPECT_FLOAT_EQ(Mathf::Lerp(1, 3, -1), 1.0f);
}

// An angle with a zero vector is 0 rather than NaN. The signed angle takes its sign from the axis:
// X cross Z is -Y, which opposes the +Y axis, hence -90.
TEST(Vector3Test, AnglesAndCross) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_EQ(Vector3::Angle({0, 0, 0}, {0, 1, 0}), 0.0f);
    ExpectNear(Vector3::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90.0f, 1e-4f);
}

// Left-handed: a positive turn about +Y takes +Z towards +X.
TEST(QuaternionTest, RotationsAreLeftHanded) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

// In a quaternion product the rightmost factor acts first, so the Z turn stands last in the
// expression.
TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(q == manual);
}

struct EulerCase {
    Vector3 euler;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Compares rotations and not the angles themselves, since several triples give the same rotation.
// Each returned angle must lie in [0, 360).
TEST_P(EulerRoundTrip, EulerAnglesReproducesTheRotation) {
    Quaternion q = Quaternion::Euler(GetParam().euler);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f);
    Vector3 e = q.eulerAngles();
    for (float c : {e.x, e.y, e.z}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LT(c, 360.0f);
    }
}

// A pitch of 90 or -90 is the hard case: yaw and roll then turn about the same line, so the
// original triple cannot be recovered, only the rotation.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{10, 20, 30}},
                                           EulerCase{{-45, 170, -120}}, EulerCase{{89.9f, 10, 0}},
                                           EulerCase{{90, 30, 0}}, EulerCase{{-90, 0, 45}},
                                           EulerCase{{0, 359, 1}}),
                         [](const auto& info) {
                             const Vector3& e = info.param.euler;
                             return CaseName(e.x, e.y, e.z);
                         });

TEST(QuaternionTest, EulerAnglesOfSimpleRotations) {
    ExpectNear(Quaternion::Euler(0, 0, 30).eulerAngles(), {0, 0, 30}, 1e-3f);
    ExpectNear(Quaternion::Euler(0, -30, 0).eulerAngles(), {0, 330, 0}, 1e-3f);
}

// A zero direction gives the identity. For the tilted case up is not square to forward, and
// forward is the one kept exactly.
TEST(QuaternionTest, LookRotation) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0}, Vector3::up());
    ExpectNear(q * Vector3::forward(), {1, 0, 0});
    ExpectNear(q * Vector3::up(), {0, 1, 0});
    Quaternion tilted = Quaternion::LookRotation({0, 1, 1}, Vector3::up());
    ExpectNear(tilted * Vector3::forward(), Vector3(0, 1, 1).normalized());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Up parallel to forward still looks along forward.
    ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
}

// The target (0, 0, -1) is opposite to the start, where the cross product is zero and supplies no
// axis to turn about.
TEST(QuaternionTest, FromToRotation) {
    for (Vector3 to : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1), Vector3(1, 2, 3)}) {
        ExpectNear(Quaternion::FromToRotation(Vector3::forward(), to) * Vector3::forward(), to.normalized());
    }
}

TEST(QuaternionTest, SlerpAndLerp) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);
    Quaternion l = Quaternion::Lerp(a, b, 0.5f);
    // Lerp has to renormalise: the plain average of these two quaternions has a squared length of
    // about 0.854.
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(a, l), 45.0f, 1e-3f);
    // Takes the shorter arc even when b is given with the opposite sign.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negB, 0.5f)), 45.0f, 1e-3f);
}

// Scale applies first, then rotation, then translation, as the expected point is built by hand.
TEST(Matrix4x4Test, TrsInverseAndMultiply) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p(0.5f, -1, 4);
    Vector3 expected = Vector3(1, 2, 3) + Quaternion::Euler(10, 20, 30) * (p * 2.0f);
    ExpectNear(m.MultiplyPoint3x4(p), expected);
    ExpectNear(m.inverse().MultiplyPoint3x4(expected), p);
    Matrix4x4 product = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    ExpectNear(m.lossyScale(), {2, 2, 2});
    EXPECT_TRUE(m.rotation() == Quaternion::Euler(10, 20, 30));
}

// View space looks along -Z, and depth maps to -1 at the near plane and 1 at the far one. The 60
// degrees are the full vertical angle, so at distance 1 the top edge is at tan(30).
TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToClipRange) {
    Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1000}).z, 1.0f, 1e-4f);
    float halfHeight = std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, -1}).y, 1.0f, 1e-4f);
}

// The second argument is the full size, so the box reaches from -1 to 1. A point inside is its own
// closest point. Taking in x = 3 stretches x to -1..3 and moves the centre to 1.
TEST(BoundsTest, ClosestPointAndEncapsulate) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    ExpectNear(b.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1});
    ExpectNear(b.ClosestPoint({0.2f, 0.3f, 0.4f}), {0.2f, 0.3f, 0.4f});
    b.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(b.max(), {3, 1, 1});
    ExpectNear(b.center, {1, 0, 0});
}

// The difference crosses the wrap, from 350 up to 370. Repeat stays within the length for negative
// input, -1 + 3 = 2, and the sign of 0 counts as positive.
TEST(MathfTest, AnglesAndRepeat) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
}

// The plane lies at y = 1, so a ray going down from y = 3 meets it after 2. A ray parallel to it
// reports no hit.
TEST(RayPlaneTest, PlaneRaycast) {
    Plane plane(Vector3::up(), {0, 1, 0});
    float enter = 0;
    EXPECT_TRUE(plane.Raycast(Ray({0, 3, 0}, {0, -1, 0}), enter));
    EXPECT_NEAR(enter, 2.0f, 1e-5f);
    EXPECT_FALSE(plane.Raycast(Ray({0, 3, 0}, {1, 0, 0}), enter));
}

}  // namespace
