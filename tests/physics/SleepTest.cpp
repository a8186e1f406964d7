#include <algorithm>
#include <vector>

#include "PhysicsFixture.h"
#include "TestRagdoll.h"

using namespace engine;

namespace {

constexpr int kStepsPerSecond = 50;

// Three ragdolls dropped onto each other, a little aside, into a heap on the floor.
class RagdollHeapTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    }

    void DropHeap() {
        for (int i = 0; i < 3; ++i) {
            TestRagdoll ragdoll =
                TestRagdoll::Build(scene, {0.25f * static_cast<float>(i), 0.3f + 1.2f * static_cast<float>(i),
                                           0.2f * static_cast<float>(i % 2)});
            for (Rigidbody* body : ragdoll.bodies) {
                body->SetVelocity({0.5f, 0, 0.3f * static_cast<float>(i - 1)});
                bodies.push_back(body);
            }
        }
    }

    int AwakeCount() const {
        return static_cast<int>(
            std::count_if(bodies.begin(), bodies.end(), [](Rigidbody* b) { return !b->IsSleeping(); }));
    }

    // Steps until every body of the heap sleeps; the steps it took, or -1 after maxSteps.
    int StepUntilAsleep(int maxSteps) {
        for (int step = 1; step <= maxSteps; ++step) {
            Steps(1);
            if (AwakeCount() == 0)
                return step;
        }
        return -1;
    }

    std::vector<Vector3> Positions() const {
        std::vector<Vector3> positions;
        for (Rigidbody* body : bodies)
            positions.push_back(body->transform()->position());
        return positions;
    }

    // How far the body that moved furthest went.
    static float FurthestMove(const std::vector<Vector3>& from, const std::vector<Vector3>& to) {
        float furthest = 0.0f;
        for (size_t i = 0; i < from.size(); ++i)
            furthest = std::max(furthest, Vector3::Distance(from[i], to[i]));
        return furthest;
    }

    Vector3 Top() const {
        Vector3 top = bodies.front()->transform()->position();
        for (Rigidbody* body : bodies)
            if (body->transform()->position().y > top.y)
                top = body->transform()->position();
        return top;
    }

    std::vector<Rigidbody*> bodies;
};

TEST_F(RagdollHeapTest, SettlesAsleepStaysStillAndWakesWhenABallLandsOnIt) {
    DropHeap();
    int steps = StepUntilAsleep(8 * kStepsPerSecond);
    ASSERT_GT(steps, 0) << "the heap is still awake after eight seconds";
    std::vector<Vector3> settled = Positions();
    Steps(kStepsPerSecond);
    EXPECT_EQ(AwakeCount(), 0) << "nothing wakes a heap that nothing touches";
    EXPECT_EQ(FurthestMove(settled, Positions()), 0.0f);

    Vector3 top = Top();
    GameObject* ball = Ball("Ball", top + Vector3{0, 1.0f, 0}, 0.15f);
    Body(ball, false, 3.0f);
    int mostAwake = 0;
    for (int step = 0; step < kStepsPerSecond; ++step) {
        Steps(1);
        mostAwake = std::max(mostAwake, AwakeCount());
    }
    EXPECT_GT(mostAwake, 0) << "the ball woke the heap";
    EXPECT_GT(FurthestMove(settled, Positions()), 0.01f) << "and pushed it about";
    EXPECT_GT(ball->transform()->position().y, 0.0f) << "the ball did not sink through the heap";
}

// An animated (kinematic) slab that bodies lie on does not keep them awake while it stands
// still; sliding away under them, it wakes them and carries them along. The same for a heap of
// ragdolls and for a plain box, which sleeps in Bullet's own way.
enum class Load { RagdollHeap, Box };

class RestingOnASlabTest : public RagdollHeapTest, public ::testing::WithParamInterface<Load> {};

TEST_P(RestingOnASlabTest, AStillSlabLetsThemSleepAndAMovingOneWakesThem) {
    GameObject* slab = Box("Slab", {0.25f, 0.05f, 0.1f}, {5, 0.1f, 5});
    Body(slab, true);
    if (GetParam() == Load::RagdollHeap)
        DropHeap();
    else
        bodies.push_back(Body(Box("Crate", {0.3f, 0.4f, 0.2f}, {0.4f, 0.4f, 0.4f}), false, 2.0f));
    ASSERT_GT(StepUntilAsleep(8 * kStepsPerSecond), 0) << "the still slab kept them awake";
    std::vector<Vector3> settled = Positions();

    auto* mover = slab->AddComponent<FixedStepMover>();
    mover->offsetPerStep = {0.02f, 0, 0};  // 1 m/s
    int mostAwake = 0;
    for (int step = 0; step < kStepsPerSecond / 2; ++step) {
        Steps(1);
        mostAwake = std::max(mostAwake, AwakeCount());
    }
    EXPECT_EQ(mostAwake, static_cast<int>(bodies.size()));
    EXPECT_GT(FurthestMove(settled, Positions()), 0.05f) << "the slab carried them along";
}

INSTANTIATE_TEST_SUITE_P(Loads, RestingOnASlabTest, ::testing::Values(Load::RagdollHeap, Load::Box),
                         [](const auto& info) {
                             return info.param == Load::RagdollHeap ? "RagdollHeap" : "Box";
                         });

}  // namespace
