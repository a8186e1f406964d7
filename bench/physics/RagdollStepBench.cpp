// The cost of one fixed step of the world with four 15-bone ragdolls falling onto a floor.
// Each repetition builds a fresh scene and steps it through the fall and the settling, so the
// median covers busy and resting steps alike.
#include <benchmark/benchmark.h>

#include "TestRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr int kRagdolls = 4;

void BM_RagdollSceneFixedStep(benchmark::State& state) {
    RegisterPhysicsTypes();
    Scene scene("bench");
    auto* floor = GameObject::Create("Floor", &scene);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < kRagdolls; ++i) {
        TestRagdoll ragdoll = TestRagdoll::Build(scene, {2.0f * static_cast<float>(i), 0.3f, 0});
        for (Rigidbody* body : ragdoll.bodies)
            body->SetVelocity({1.0f, 0, 0.5f * static_cast<float>(i)});
    }
    PhysicsWorld& world = PhysicsWorld::For(scene);
    world.Step(0.02f);
    for (auto _ : state)
        world.Step(0.02f);
    state.counters["bodies"] = world.bodyCount();
    state.counters["joints"] = world.jointCount();
}

}  // namespace

BENCHMARK(BM_RagdollSceneFixedStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500)
    ->Repetitions(9)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
