#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

// A 15-bone humanoid of capsules joined by character joints, standing with its feet at `feet`:
// hips, spine, head, and per side upper arm, lower arm, hand, upper leg, lower leg and foot.
struct TestRagdoll {
    engine::GameObject* hips = nullptr;
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::CharacterJoint*> joints;

    static TestRagdoll Build(engine::Scene& scene, engine::Vector3 feet, bool kinematic = false);
};
