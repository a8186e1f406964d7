/*
 * Hooks physics into the engine through a fixed-step system that advances the scene's world, a
 * registration of the component types by name, and a content check that gathers what colliders and
 * joints under an object report about themselves. The step looks its world up through
 * PhysicsWorld::For on every run, so it advances the same world that bodies join when they are
 * enabled.
 */
#include "engine/physics/PhysicsSystem.h"

#include "WorldRecords.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"

namespace engine {

void RegisterPhysics(FrameLoop& loop) {
    Scene* scene = &loop.scene();
    // Dropping an earlier system of this name keeps a repeated call from stepping the world twice
    // per fixed step.
    loop.RemoveSystem("Physics");
    loop.AddSystem(FrameLoop::Phase::FixedStep, "Physics",
                   [scene] { PhysicsWorld::For(*scene).Step(Time::fixedDeltaTime); });
}

void RegisterPhysicsTypes() {
    RegisterCoreTypes();
    TypeRegistry& registry = TypeRegistry::instance();
    // Rigidbody stands for the whole set: once it is found, a repeated call registers nothing
    // more.
    if (registry.Find("Rigidbody"))
        return;
    registry.Register<Rigidbody, Component>("Rigidbody");
    registry.Register<Collider, Component>("Collider");
    registry.Register<BoxCollider, Collider>("BoxCollider");
    registry.Register<SphereCollider, Collider>("SphereCollider");
    registry.Register<CapsuleCollider, Collider>("CapsuleCollider");
    registry.Register<MeshCollider, Collider>("MeshCollider");
    registry.Register<CharacterJoint, Component>("CharacterJoint");
}

std::vector<std::string> CheckPhysicsContent(const GameObject& root) {
    std::vector<std::string> problems;
    auto note = [&](const Component& component, const std::string& problem) {
        const TypeInfo* type = TypeRegistry::instance().FindFor(component);
        problems.push_back(DescribeComponent(component, type ? type->name.c_str() : "component") + ": " +
                           problem);
    };
    // An empty string from Validate means the component has nothing to report.
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true))
        if (std::string problem = collider->Validate(); !problem.empty())
            note(*collider, problem);
    for (CharacterJoint* joint : root.GetComponentsInChildren<CharacterJoint>(true))
        if (std::string problem = joint->Validate(); !problem.empty())
            note(*joint, problem);
    return problems;
}

}  // namespace engine
