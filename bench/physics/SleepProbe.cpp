// ragdoll_sleep_probe: how soon a pile of ragdolls falls asleep in our world, and what keeps the
// bodies that stay awake up. Ragdolls are dropped onto each other on the floor of the ragdoll
// scene and stepped at the fixed step; every half second a line tells how many bodies are awake,
// how many of those move faster than the sleeping thresholds (the rest are held awake by their
// island or by something else), and the fastest awake body's speed and spin. A last line per
// count tells when the pile fell asleep and how many bodies a ball dropped on its top woke.
//
//   ragdoll_sleep_probe [--counts 1,4,8] [--seconds 12] [--game-masses]
//
// --game-masses gives the bones the masses the game gives a struck enemy's (five kilograms for the
// hips, the least a dynamic body may have for every other bone) instead of the test table's.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountArguments.h"
#include "RagdollScene.h"
#include "TestRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Bullet's default sleeping thresholds, which our bodies keep.
constexpr float kSleepSpeed = 0.8f;
constexpr float kSleepSpin = 1.0f;

struct Options {
    std::vector<int> counts{1, 4, 8};
    float seconds = 12.0f;
    bool gameMasses = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--game-masses") {
            options.gameMasses = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::invalid_argument(arg + " needs a value");
        std::string value = argv[++i];
        if (arg == "--counts") {
            options.counts = ParsePositiveList(arg, value);
        } else if (arg == "--seconds") {
            options.seconds = std::stof(value);
        } else {
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        }
    }
    return options;
}

struct Census {
    int awake = 0;
    int moving = 0;  // awake and above a sleeping threshold
    float fastest = 0, spinniest = 0;
    std::string spinning;  // the bone of the spinniest awake body
};

Census Count(const std::vector<Rigidbody*>& bodies) {
    Census census;
    for (Rigidbody* body : bodies) {
        if (body->IsSleeping())
            continue;
        ++census.awake;
        float speed = body->velocity().magnitude(), spin = body->angularVelocity().magnitude();
        census.moving += speed >= kSleepSpeed || spin >= kSleepSpin;
        census.fastest = std::max(census.fastest, speed);
        if (spin > census.spinniest) {
            census.spinniest = spin;
            census.spinning = body->gameObject()->GetName();
        }
    }
    return census;
}

void Probe(int count, const Options& options) {
    Scene scene("sleep probe");
    auto* floor = GameObject::Create("Floor", &scene);
    floor->transform()->SetPosition({0, -0.5f * ragdollscene::kFloorThickness, 0});
    floor->AddComponent<BoxCollider>()->size = {ragdollscene::kFloorSize, ragdollscene::kFloorThickness,
                                                ragdollscene::kFloorSize};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        // Each one a little aside of and above the one before, flung a little: they land in a heap.
        Vector3 feet{0.25f * static_cast<float>(i % 3), 0.3f + 1.2f * static_cast<float>(i),
                     0.2f * static_cast<float>(i % 2)};
        TestRagdoll ragdoll = TestRagdoll::Build(scene, feet);
        for (Rigidbody* body : ragdoll.bodies) {
            if (options.gameMasses)
                body->mass = body->gameObject() == ragdoll.hips ? 5.0f : 0.0f;
            body->SetVelocity({0.5f, 0, 0.3f * static_cast<float>(i % 3 - 1)});
            bodies.push_back(body);
        }
    }
    PhysicsWorld& world = PhysicsWorld::For(scene);
    world.SyncTransforms();

    int steps = static_cast<int>(options.seconds / ragdollscene::kFixedStep);
    int reportEvery = static_cast<int>(0.5f / ragdollscene::kFixedStep);
    int asleepSince = -1;
    std::printf("ragdolls %d (%zu bodies)\n  time awake moving fastest_mps spinniest_radps bone\n", count,
                bodies.size());
    for (int step = 1; step <= steps; ++step) {
        world.Step(ragdollscene::kFixedStep);
        Census census = Count(bodies);
        if (census.awake == 0 && asleepSince < 0)
            asleepSince = step;
        else if (census.awake > 0)
            asleepSince = -1;
        if (step % reportEvery == 0)
            std::printf("  %4.1f %5d %6d %11.3f %15.3f %s\n", step * ragdollscene::kFixedStep, census.awake,
                        census.moving, census.fastest, census.spinniest, census.spinning.c_str());
    }

    // Something lands on the heap: it has to wake.
    Vector3 top = bodies.front()->transform()->position();
    for (Rigidbody* body : bodies)
        if (body->transform()->position().y > top.y)
            top = body->transform()->position();
    auto* ball = GameObject::Create("Ball", &scene);
    ball->transform()->SetPosition(top + Vector3{0, 1.0f, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    ball->AddComponent<Rigidbody>()->mass = 3.0f;
    int mostWoken = 0;
    for (int step = 0; step < 50; ++step) {
        world.Step(ragdollscene::kFixedStep);
        mostWoken = std::max(mostWoken, Count(bodies).awake);
    }
    if (asleepSince > 0)
        std::printf("  asleep after %.2f s; a ball dropped on it woke %d bodies\n",
                    asleepSince * ragdollscene::kFixedStep, mostWoken);
    else
        std::printf("  still awake after %.1f s; a ball dropped on it: %d bodies awake\n", options.seconds,
                    mostWoken);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = ParseOptions(argc, argv);
        RegisterPhysicsTypes();
        for (int count : options.counts)
            Probe(count, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ragdoll_sleep_probe: %s\n", e.what());
        return 2;
    }
    return 0;
}
