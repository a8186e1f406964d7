/*
 * Journal writes its lifecycle calls as "label.Call" into one static list, so a test can compare
 * the order of calls across several objects. CoreTest empties that list before each test, makes
 * its own scene the active one and steps a frame loop over it. Tests that need a label in place
 * from Awake on add the component through AddJournal.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Time.h"

// Records every lifecycle call it gets, in one shared journal.
class Journal : public engine::Behaviour {
public:
    static inline std::vector<std::string> calls;
    std::string label = "j";
    engine::Ref<engine::GameObject> target;
    engine::Ref<Journal> buddy;
    std::vector<engine::Ref<engine::Transform>> points;
    int hits = 0;

    static void DescribeType(engine::TypeBuilder<Journal>& t) {
        t.Field("label", &Journal::label)
            .Field("target", &Journal::target)
            .Field("buddy", &Journal::buddy)
            .Field("points", &Journal::points)
            .Field("hits", &Journal::hits);
    }

protected:
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::RegisterCoreTypes();
        // The registry is one instance for the whole process and outlives a single test, so the
        // type is registered only by the first test that needs it.
        if (!engine::TypeRegistry::instance().Find("Journal"))
            engine::TypeRegistry::instance().Register<Journal, engine::Behaviour>("Journal");
        Journal::calls.clear();
        // Objects created without naming a scene go into the active one.
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override { engine::Scene::SetActive(nullptr); }

    Journal* AddJournal(engine::GameObject* object, std::string label) {
        // The label must be set before Awake, which AddComponent calls at once; so add the
        // component on an inactive object and wake it afterwards.
        bool wasActive = object->activeSelf();
        object->SetActive(false);
        auto* journal = object->AddComponent<Journal>();
        journal->label = std::move(label);
        // Wakes the journal now if the object was active; an inactive object is left asleep.
        object->SetActive(wasActive);
        return journal;
    }

    void Frame() { loop.RunFrame(1.0f / 60.0f); }

    // Declared before the loop, which is built on a reference to it and is destroyed first.
    engine::Scene scene{"test"};
    engine::FrameLoop loop{scene};
};
