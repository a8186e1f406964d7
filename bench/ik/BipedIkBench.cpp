#include <benchmark/benchmark.h>

#include "IkCharacter.h"
#include "TestHumanoid.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

// The game's hardest frame: a dragged hand out of reach bending the spine and pulling the body while the
// other three limbs hold their targets, every limb weight at 1.
BipedIkSolver FourLimbsAtFullWeight(const Pose& animated) {
    BipedIkSolver solver = MakeSolver(1.0f);
    solver.chain(BipedLimb::LeftArm).pull = 0.5f;
    solver.chain(BipedLimb::RightArm).pull = 0.5f;
    Drive(solver, BipedLimb::LeftArm, {-1.3f, 1.7f, 0.6f}, 1.0f);
    Drive(solver, BipedLimb::RightArm, {0.45f, 1.2f, 0.25f}, 1.0f);
    Drive(solver, BipedLimb::LeftLeg, At(animated, BipedJoint::LeftFoot).position, 1.0f);
    Drive(solver, BipedLimb::RightLeg,
          At(animated, BipedJoint::RightFoot).position + Vector3(0.0f, 0.1f, 0.1f), 1.0f);
    return solver;
}

void SolveFourLimbs(benchmark::State& state, bool stiffTrunk, bool otherHandAtFullStretch = false) {
    const Pose animated = MakeTestHumanoid();
    BipedIkSolver solver = FourLimbsAtFullWeight(animated);
    // Held near the end of its reach, the other hand holds the spine's bend back.
    if (otherHandAtFullStretch)
        Drive(solver, BipedLimb::RightArm, {0.66f, 1.35f, 0.1f}, 1.0f);
    if (stiffTrunk)
        solver.StiffenTrunk();
    Pose solved{};
    BipedIkJob job{&solver, animated, solved};
    job.Run();
    // The figure must be the bending solve's: the dragged hand's chest has to turn.
    const bool bent = Quaternion::Angle(At(solved, BipedJoint::Chest).rotation,
                                        At(animated, BipedJoint::Chest).rotation) > 0.5f;
    if (bent == stiffTrunk)
        state.SkipWithError(stiffTrunk ? "the stiff trunk bent" : "the spine did not bend");
    for (auto _ : state) {
        job.Run();
        benchmark::DoNotOptimize(solved);
        benchmark::ClobberMemory();
    }
}

double Max(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

// Target: at most 5 us per solve with the spine bending.
void BM_BipedIkSolveFourLimbs(benchmark::State& state) {
    SolveFourLimbs(state, false);
}
BENCHMARK(BM_BipedIkSolveFourLimbs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Max);

// The dearest bend: the other hand at full stretch makes the solve search how far the spine may bend.
void BM_BipedIkSolveFourLimbsHeldBack(benchmark::State& state) {
    SolveFourLimbs(state, false, true);
}
BENCHMARK(BM_BipedIkSolveFourLimbsHeldBack)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Max);

// The same frame with a rigid trunk, for what the bending costs.
void BM_BipedIkSolveFourLimbsStiffTrunk(benchmark::State& state) {
    SolveFourLimbs(state, true);
}
BENCHMARK(BM_BipedIkSolveFourLimbsStiffTrunk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", Max);

void BM_BipedIkPassThrough(benchmark::State& state) {
    const Pose animated = MakeTestHumanoid();
    const BipedIkSolver solver = MakeSolver(1.0f);
    Pose solved{};
    BipedIkJob job{&solver, animated, solved};
    for (auto _ : state) {
        job.Run();
        benchmark::DoNotOptimize(solved);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BipedIkPassThrough)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The component's whole frame on a character of game objects: reading the bones, the solve with the four
// limb targets at weight 1, and writing the bones back. Solved again and again from its own result, which
// costs the same as from a fresh animated pose.
void BM_FullBodyBipedIkComponentFourLimbs(benchmark::State& state) {
    Scene scene("ik bench");
    IkCharacter character = MakeIkCharacter(scene);
    FullBodyBipedIk& ik = *character.ik;
    ik.leftArmChain().pull = 0.5f;
    ik.rightArmChain().pull = 0.5f;
    auto drive = [](FullBodyEffector& effector, Vector3 target) {
        effector.target->SetPosition(target);
        effector.positionWeight = 1.0f;
        effector.maintainRelativePositionWeight = 1.0f;
    };
    drive(ik.leftHandEffector(), {-1.3f, 1.7f, 0.6f});
    drive(ik.rightHandEffector(), {0.45f, 1.2f, 0.25f});
    drive(ik.leftFootEffector(), ik.leftFootEffector().target->position());
    drive(ik.rightFootEffector(), ik.rightFootEffector().target->position() + Vector3(0.0f, 0.1f, 0.1f));
    for (auto _ : state) {
        ik.Solve();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullBodyBipedIkComponentFourLimbs)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine::test
