/*
 * Gives the physics tests a scene, a frame loop that runs physics, helpers that build boxes, balls
 * and bodies, and two behaviours to attach to them. A test creates its objects, calls Steps to run
 * frames, then reads transforms, bodies or a ContactLog. Time, the layer matrix, gravity and the
 * active scene are static state, so SetUp sets them afresh before each test and one test's gravity
 * does not leak into the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Time.h"

// Records every trigger and collision call its object gets, with where its object was then.
class ContactLog : public engine::Behaviour {
public:
    struct Entry {
        std::string what;
        std::string other;
        engine::Vector3 position;
        engine::Vector3 normal;
        int contacts = 0;
    };
    std::vector<Entry> entries;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.what == what;
        return n;
    }
    // Entries are kept in call order, so the first match is the earliest. Returns null when the
    // call never came. The pointer goes into `entries` and is no longer valid once another call is
    // logged.
    const Entry* First(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what)
                return &e;
        return nullptr;
    }

    void OnTriggerEnter(engine::Collider* other) override { Trigger("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider* other) override { Trigger("TriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Trigger("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Contact("CollisionExit", c); }

private:
    void Trigger(const char* what, engine::Collider* other) {
        entries.push_back({what, other->gameObject()->GetName(), transform()->position(), {}, 0});
    }
    // Only the first contact point's normal is kept. A collision without points gets a default
    // normal, because front() on an empty vector is undefined.
    void Contact(const char* what, const engine::Collision& c) {
        entries.push_back({what, c.gameObject->GetName(), transform()->position(),
                           c.contacts.empty() ? engine::Vector3() : c.contacts.front().normal,
                           c.contactCount()});
    }
};

// Moves its object by a fixed offset every fixed step, as animation drives hit volumes.
class FixedStepMover : public engine::Behaviour {
public:
    engine::Vector3 offsetPerStep;
    // The offset adds up on the current position: 0.02 along x takes an object from -2 to 0 in 100
    // fixed steps.
    void FixedUpdate() override { transform()->SetPosition(transform()->position() + offsetPerStep); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::RegisterPhysicsTypes();
        engine::Physics::ResetLayerCollisionMatrix();
        engine::Physics::gravity = {0.0f, -9.81f, 0.0f};
        engine::Scene::SetActive(&scene);
        engine::RegisterPhysics(loop);
    }
    // Runs before the `scene` member is destroyed, so the active scene pointer is not left
    // dangling.
    void TearDown() override {
        engine::Physics::ResetLayerCollisionMatrix();
        engine::Scene::SetActive(nullptr);
    }

    // Makes a collider without a body; pass the result to Body to give it one. `position` is the
    // middle of the box, so a ground of height 1 placed at y -0.5 has its top at 0.
    engine::GameObject* Box(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                            bool trigger = false, int layer = 0) {
        auto* object = engine::GameObject::Create(name, &scene);
        object->transform()->SetPosition(position);
        object->SetLayer(layer);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return object;
    }
    engine::GameObject* Ball(const std::string& name, engine::Vector3 position, float radius) {
        auto* object = engine::GameObject::Create(name, &scene);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::SphereCollider>()->radius = radius;
        return object;
    }
    engine::Rigidbody* Body(engine::GameObject* object, bool kinematic = false, float mass = 1.0f) {
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->isKinematic = kinematic;
        body->mass = mass;
        return body;
    }
    // Frames of exactly one fixed step each at time scale 1.
    void Steps(int count) {
        // With the 0.02 s step that the expected values are worked out from, Steps(50) simulates
        // one second.
        for (int i = 0; i < count; ++i)
            loop.RunFrame(engine::Time::fixedDeltaTime);
    }

    engine::Scene scene{"physics"};
    // Must stay declared after `scene`: members are built in declaration order and destroyed in
    // reverse, so the scene exists for as long as the loop refers to it.
    engine::FrameLoop loop{scene};
};
