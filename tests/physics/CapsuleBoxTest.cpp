// Capsules against boxes, whose contacts are worked out exactly rather than by the general convex
// search: where a capsule comes to rest on a box and that it stays as it landed.
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

using namespace engine;

namespace {

struct RestCase {
    std::string name;
    int direction;     // the capsule's axis: 0 x, 1 y, 2 z
    Vector3 boxSize;   // the box under it, its top at height 0
    float restHeight;  // where the capsule's centre comes to rest
};

constexpr float kRadius = 0.1f;
constexpr float kHeight = 0.8f;  // end to end

class CapsuleOnBoxTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {
protected:
    GameObject* Capsule(Vector3 position, int direction) {
        auto* object = GameObject::Create("Capsule", &scene);
        object->transform()->SetPosition(position);
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->direction = direction;
        capsule->radius = kRadius;
        capsule->height = kHeight;
        return object;
    }
};

TEST_P(CapsuleOnBoxTest, ComesToRestOnTheBoxAsItLanded) {
    const RestCase& c = GetParam();
    Box("Under", {0, -0.5f * c.boxSize.y, 0}, c.boxSize);
    GameObject* capsule = Capsule({0, c.restHeight + 0.2f, 0}, c.direction);
    Body(capsule);
    Steps(100);
    Vector3 at = capsule->transform()->position();
    EXPECT_NEAR(at.y, c.restHeight, 0.01f);
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);
    // Landed square, it neither tips nor rolls.
    float turned = 0.0f;
    Vector3 axis;
    capsule->transform()->rotation().ToAngleAxis(turned, axis);
    EXPECT_LT(std::fabs(turned), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapsuleOnBoxTest,
                         ::testing::Values(
                             // Both caps on the face: a contact under each end holds it level.
                             RestCase{"lying_on_a_floor", 0, {10, 1, 10}, kRadius},
                             RestCase{"lying_on_a_huge_ground", 2, {400, 1, 400}, kRadius},
                             RestCase{"standing_on_a_floor", 1, {10, 1, 10}, 0.5f * kHeight},
                             // Across a narrow beam both ends hang beyond its edges: only the middle of the
                             // capsule touches, where it crosses the beam's top.
                             RestCase{"lying_across_a_narrow_beam", 0, {0.1f, 1, 2}, kRadius}),
                         [](const ::testing::TestParamInfo<RestCase>& info) { return info.param.name; });

// The box on top this time: the pair comes the other way round.
TEST_F(CapsuleOnBoxTest, BoxComesToRestOnALyingCapsule) {
    Capsule({0, kRadius, 0}, 0);
    GameObject* crate = Box("Crate", {0, 2 * kRadius + 0.25f + 0.1f, 0}, {0.3f, 0.5f, 0.3f});
    Body(crate);
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Steps(100);
    EXPECT_NEAR(crate->transform()->position().y, 2 * kRadius + 0.25f, 0.01f);
    EXPECT_NEAR(crate->transform()->position().x, 0.0f, 0.01f);
}

}  // namespace
