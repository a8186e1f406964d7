// The cost of one fixed step of the world with 1 to 16 15-bone ragdolls flung onto a floor.
// Each repetition builds a fresh scene and steps it: the whole run covers the fall, the settling
// and the rest; the landing run only the first two seconds, the busiest steps.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "TestRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

void BM_RagdollSceneFixedStep(benchmark::State& state) {
    RegisterPhysicsTypes();
    const int ragdolls = static_cast<int>(state.range(0));
    Scene scene("bench");
    auto* floor = GameObject::Create("Floor", &scene);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {80, 1, 80};
    std::vector<TestRagdoll> built;
    for (int i = 0; i < ragdolls; ++i) {
        // Four abreast, rows two metres apart, each flung a little differently.
        Vector3 feet{2.0f * static_cast<float>(i % 4), 0.3f, 2.0f * static_cast<float>(i / 4)};
        built.push_back(TestRagdoll::Build(scene, feet));
        for (Rigidbody* body : built.back().bodies)
            body->SetVelocity({1.0f, 0, 0.5f * static_cast<float>(i % 4)});
    }
    PhysicsWorld& world = PhysicsWorld::For(scene);
    world.Step(0.02f);
    for (auto _ : state)
        world.Step(0.02f);
    int asleep = 0;
    for (const TestRagdoll& ragdoll : built)
        for (Rigidbody* body : ragdoll.bodies)
            asleep += body->IsSleeping();
    state.counters["bodies"] = world.bodyCount();
    state.counters["joints"] = world.jointCount();
    state.counters["asleep"] = asleep;
}

}  // namespace

void RagdollCounts(benchmark::internal::Benchmark* bench) {
    bench->ArgName("ragdolls");
    for (int ragdolls : {1, 2, 4, 8, 16})
        bench->Arg(ragdolls);
    bench->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

// 500 steps are ten seconds of play: a fall, a few seconds of settling and then rest.
BENCHMARK(BM_RagdollSceneFixedStep)->Apply(RagdollCounts)->Iterations(500);
// 100 steps: the flight, the landing and the first settling.
BENCHMARK(BM_RagdollSceneFixedStep)
    ->Name("BM_RagdollLandingFixedStep")
    ->Apply(RagdollCounts)
    ->Iterations(100);
