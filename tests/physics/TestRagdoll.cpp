/*
 * Builds a jointed humanoid from a fixed table of bones. One loop turns each table row into an
 * object with a capsule and a rigid body and, except for the root, a joint to its parent's body.
 * Objects and bodies are collected in table order, so a row's parent index finds both, which works
 * only while parents precede their children. The root has no joint, so joint i belongs to bone i +
 * 1.
 */
#include "TestRagdoll.h"

#include "engine/physics/CapsuleCollider.h"

using namespace engine;

const std::vector<TestBone>& TestRagdollBones() {
    // Starts are measured from the feet, not from the parent, so moving a bone means moving its
    // descendants' rows too. The left upper arm runs from x -0.22 to -0.50 and the lower arm
    // starts at -0.52, leaving a small gap.
    static const std::vector<TestBone> bones = {
        {"Hips", -1, {0, 1.0f, 0}, {0, 1, 0}, 0.2f, 0.12f, 5.0f},
        {"Spine", 0, {0, 1.2f, 0}, {0, 1, 0}, 0.35f, 0.12f, 4.0f},
        {"Head", 1, {0, 1.6f, 0}, {0, 1, 0}, 0.25f, 0.1f, 2.0f},
        {"LeftUpperArm", 1, {-0.22f, 1.48f, 0}, {-1, 0, 0}, 0.28f, 0.05f, 1.5f},
        {"LeftLowerArm", 3, {-0.52f, 1.48f, 0}, {-1, 0, 0}, 0.25f, 0.045f, 1.0f},
        {"LeftHand", 4, {-0.8f, 1.48f, 0}, {-1, 0, 0}, 0.12f, 0.04f, 0.5f},
        {"RightUpperArm", 1, {0.22f, 1.48f, 0}, {1, 0, 0}, 0.28f, 0.05f, 1.5f},
        {"RightLowerArm", 6, {0.52f, 1.48f, 0}, {1, 0, 0}, 0.25f, 0.045f, 1.0f},
        {"RightHand", 7, {0.8f, 1.48f, 0}, {1, 0, 0}, 0.12f, 0.04f, 0.5f},
        {"LeftUpperLeg", 0, {-0.1f, 0.95f, 0}, {0, -1, 0}, 0.42f, 0.065f, 3.0f},
        {"LeftLowerLeg", 9, {-0.1f, 0.5f, 0}, {0, -1, 0}, 0.4f, 0.055f, 2.0f},
        {"LeftFoot", 10, {-0.1f, 0.07f, 0}, {0, 0, 1}, 0.18f, 0.05f, 0.7f},
        {"RightUpperLeg", 0, {0.1f, 0.95f, 0}, {0, -1, 0}, 0.42f, 0.065f, 3.0f},
        {"RightLowerLeg", 12, {0.1f, 0.5f, 0}, {0, -1, 0}, 0.4f, 0.055f, 2.0f},
        {"RightFoot", 13, {0.1f, 0.07f, 0}, {0, 0, 1}, 0.18f, 0.05f, 0.7f},
    };
    return bones;
}

namespace {

// The sign is dropped because a capsule is the same both ways along its axis. Exact comparison
// with zero works as the table holds pure axis directions.
int AxisIndex(Vector3 direction) {
    if (direction.x != 0.0f)
        return 0;
    if (direction.z != 0.0f)
        return 2;
    return 1;
}

// Gives a right angle only for directions along one axis: y bones get x, and x or z bones get y.
Vector3 Perpendicular(Vector3 direction) {
    return direction.y != 0.0f ? Vector3::right() : Vector3::up();
}

}  // namespace

TestRagdoll TestRagdoll::Build(Scene& scene, Vector3 feet, bool kinematic) {
    TestRagdoll ragdoll;
    std::vector<GameObject*> objects;
    for (const TestBone& spec : TestRagdollBones()) {
        GameObject* bone = GameObject::Create(spec.name, &scene);
        // Placed in world space before parenting, which relies on SetParent keeping the world
        // position.
        bone->transform()->SetPosition(feet + spec.start);
        if (spec.parent >= 0)
            bone->transform()->SetParent(objects[static_cast<size_t>(spec.parent)]->transform());
        auto* capsule = bone->AddComponent<CapsuleCollider>();
        capsule->direction = AxisIndex(spec.direction);
        capsule->radius = spec.radius;
        capsule->height = spec.length;
        // The pivot sits at one end, so the centre is half a length along: -0.14 on x for the left
        // upper arm.
        capsule->center = spec.direction * (0.5f * spec.length);
        auto* body = bone->AddComponent<Rigidbody>();
        body->mass = spec.mass;
        body->isKinematic = kinematic;
        ragdoll.bodies.push_back(body);
        if (spec.parent >= 0) {
            auto* joint = bone->AddComponent<CharacterJoint>();
            joint->connectedBody = ragdoll.bodies[static_cast<size_t>(spec.parent)];
            joint->axis = spec.direction;
            joint->swingAxis = Perpendicular(spec.direction);
            joint->lowTwistLimit.limit = -kTestRagdollTwistDegrees;
            joint->highTwistLimit.limit = kTestRagdollTwistDegrees;
            joint->swing1Limit.limit = kTestRagdollSwingDegrees;
            joint->swing2Limit.limit = kTestRagdollSwingDegrees;
            joint->enableProjection = true;
            joint->projectionDistance = 0.05f;
            ragdoll.joints.push_back(joint);
        }
        objects.push_back(bone);
    }
    // The hips are the first row, the only one with parent -1.
    ragdoll.hips = objects.front();
    return ragdoll;
}
