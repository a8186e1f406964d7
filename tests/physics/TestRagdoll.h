#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

// One bone of the test humanoid: its capsule runs from `start` (relative to the feet, and the
// bone's pivot) along `direction` (a unit axis); `parent` indexes the bone list, -1 for the root.
struct TestBone {
    const char* name;
    int parent;
    engine::Vector3 start;
    engine::Vector3 direction;
    float length;
    float radius;
    float mass;
};

// The bones in order, parents before their children; each child hangs on its parent by a joint
// at its start that swings 30 degrees each way and twists 20 degrees each way.
const std::vector<TestBone>& TestRagdollBones();
constexpr float kTestRagdollSwingDegrees = 30.0f;
constexpr float kTestRagdollTwistDegrees = 20.0f;

// A 15-bone humanoid of capsules joined by character joints, standing with its feet at `feet`:
// hips, spine, head, and per side upper arm, lower arm, hand, upper leg, lower leg and foot.
struct TestRagdoll {
    engine::GameObject* hips = nullptr;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::CharacterJoint*> joints;

    static TestRagdoll Build(engine::Scene& scene, engine::Vector3 feet, bool kinematic = false);
};
