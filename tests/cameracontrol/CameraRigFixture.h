#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "replay/CameraController.h"
#include "replay/CameraUtil.h"

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera object and a rig object in a scene of their own.
class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Scene::SetActive(&scene); }
    void TearDown() override {
        engine::Scene::SetActive(nullptr);
        engine::Screen::Reset();
    }

    // The camera's aspect is the screen's: the screen is sized to give the one asked for.
    engine::Camera& PlaceCamera(Vector3 position, Quaternion rotation, float fieldOfView, float aspect) {
        const int height = 1080;
        engine::Screen::SetPhysicalSize(static_cast<int>(std::lround(aspect * height)), height);
        cameraObject->transform()->SetPositionAndRotation(position, rotation);
        view.fieldOfView = fieldOfView;
        return view;
    }

    engine::Scene scene{"camera rig"};
    GameObject* cameraObject = GameObject::Create("camera", &scene);
    GameObject* rig = GameObject::Create("rig", &scene);
    engine::Camera& view = *cameraObject->AddComponent<engine::Camera>();
};
