// The cost of one fixed step of the world with 1 to 16 15-bone ragdolls flung onto a floor.
// Each repetition builds a fresh scene and steps it for ten seconds of play, timing every step:
// the landing window is the first two seconds (the flight, the landing and the first settling,
// the busiest steps), the whole run all ten (then the settling and the rest). A frame that
// misses its budget is a slow step, not a slow average, so besides the mean each window reports
// the step time that 90 % and 99 % of its steps stay under.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "RagdollScene.h"
#include "TestRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

using ragdollscene::kFixedStep;
constexpr int kLandingSteps = 100;
constexpr int kRunSteps = 500;

struct Window {
    double mean = 0, p90 = 0, p99 = 0;
};

// Nearest-rank percentile of the step times, in microseconds.
double Percentile(std::vector<double> sorted, double fraction) {
    std::sort(sorted.begin(), sorted.end());
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

Window Summarise(const std::vector<double>& steps) {
    Window w;
    for (double s : steps)
        w.mean += s;
    w.mean /= static_cast<double>(steps.size());
    w.p90 = Percentile(steps, 0.90);
    w.p99 = Percentile(steps, 0.99);
    return w;
}

std::vector<TestRagdoll> BuildScene(Scene& scene, int ragdolls) {
    auto* floor = GameObject::Create("Floor", &scene);
    floor->transform()->SetPosition({0, -0.5f * ragdollscene::kFloorThickness, 0});
    floor->AddComponent<BoxCollider>()->size = {ragdollscene::kFloorSize, ragdollscene::kFloorThickness,
                                                ragdollscene::kFloorSize};
    std::vector<TestRagdoll> built;
    for (int i = 0; i < ragdolls; ++i) {
        built.push_back(TestRagdoll::Build(scene, ragdollscene::FeetOf(i)));
        for (Rigidbody* body : built.back().bodies)
            body->SetVelocity(ragdollscene::FlingOf(i));
    }
    return built;
}

void BM_RagdollFixedStep(benchmark::State& state) {
    RegisterPhysicsTypes();
    const int ragdolls = static_cast<int>(state.range(0));
    Window landing, run;
    int asleep = 0, bodies = 0, joints = 0;
    for (auto _ : state) {
        Scene scene("bench");
        std::vector<TestRagdoll> built = BuildScene(scene, ragdolls);
        PhysicsWorld& world = PhysicsWorld::For(scene);
        // The first step builds the simulation objects: set-up, not stepping.
        world.Step(kFixedStep);
        std::vector<double> micros;
        micros.reserve(kRunSteps);
        for (int step = 0; step < kRunSteps; ++step) {
            auto start = std::chrono::steady_clock::now();
            world.Step(kFixedStep);
            auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        landing = Summarise({micros.begin(), micros.begin() + kLandingSteps});
        run = Summarise(micros);
        // The reported time is the mean step of the whole run.
        state.SetIterationTime(run.mean * 1e-6);
        asleep = 0;
        for (const TestRagdoll& ragdoll : built)
            for (Rigidbody* body : ragdoll.bodies)
                asleep += body->IsSleeping();
        bodies = world.bodyCount();
        joints = world.jointCount();
    }
    state.counters["land_mean"] = landing.mean;
    state.counters["land_p90"] = landing.p90;
    state.counters["land_p99"] = landing.p99;
    state.counters["run_mean"] = run.mean;
    state.counters["run_p90"] = run.p90;
    state.counters["run_p99"] = run.p99;
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
    state.counters["asleep"] = asleep;
}

}  // namespace

// Times in microseconds per 20 ms step; each repetition is one fresh ten-second run.
BENCHMARK(BM_RagdollFixedStep)
    ->ArgName("ragdolls")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
