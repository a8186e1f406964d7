/*
 * Gives the camera tests a scene and frame loop in a known state, with helpers that build paths,
 * virtual cameras and brains. SetUp resets the static state that tests change, makes the scene
 * active and only then hooks the camera systems into the loop. The Make helpers name no scene, so
 * they rely on that active one. A test builds its objects, calls Frame to run the loop, then reads
 * transforms or output fields.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/Cameras.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/camera/SmoothPath.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/runtime/Time.h"

// A running scene with the camera systems in its frame loop.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time scale and fixed step are static and some tests change them, so each test begins
        // with a reset.
        engine::Time::Reset();
        engine::RegisterCoreTypes();
        engine::RegisterCameraTypes();
        engine::ImpulseManager::instance().Clear();
        engine::ImpulseManager::instance().ignoreTimeScale = false;
        engine::Scene::SetActive(&scene);
        engine::RegisterCameras(loop);
    }
    void TearDown() override {
        // Objects are cleared while their scene is still the active one and the loop still exists.
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }

    void Frame(float seconds = 1.0f / 60.0f) { loop.RunFrame(seconds); }

    engine::SmoothPath* MakePath(std::initializer_list<engine::Vector3> points, bool looped,
                                 std::string name = "Path") {
        // Filled while asleep, as a loaded level is: an awake path without waypoints is an error.
        auto* object = engine::GameObject::Create(std::move(name));
        object->SetActive(false);
        auto* path = object->AddComponent<engine::SmoothPath>();
        path->m_Looped = looped;
        for (engine::Vector3 point : points)
            path->m_Waypoints.push_back({point, 0.0f});
        object->SetActive(true);
        return path;
    }

    engine::VirtualCamera* MakeCamera(std::string name, engine::Vector3 position, int priority = 10) {
        auto* object = engine::GameObject::Create(std::move(name));
        object->transform()->SetPosition(position);
        auto* camera = object->AddComponent<engine::VirtualCamera>();
        camera->m_Priority = priority;
        return camera;
    }

    // The new object stays at the origin until the brain moves it; tests read (0, 0, 0) as "not
    // moved yet".
    engine::CameraBrain* MakeBrain(engine::CameraBrain::UpdateMethod method) {
        auto* object = engine::GameObject::Create("Main Camera");
        auto* brain = object->AddComponent<engine::CameraBrain>();
        brain->m_UpdateMethod = method;
        return brain;
    }

    // Declared before the loop, which is built on it and so must also be destroyed first.
    engine::Scene scene{"cameras"};
    engine::FrameLoop loop{scene};
};

// The tolerance holds for each axis by itself, not for the distance between the points.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
