#pragma once

#include <gtest/gtest.h>

#include "Engine.h"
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
    void TearDown() override { engine::Scene::SetActive(nullptr); }

    Pelto::CameraView& PlaceCamera(Vector3 position, Quaternion rotation, float fieldOfView, float aspect) {
        cameraObject->transform()->SetPositionAndRotation(position, rotation);
        view = {cameraObject->transform(), fieldOfView, aspect};
        return view;
    }

    engine::Scene scene{"camera rig"};
    GameObject* cameraObject = GameObject::Create("camera", &scene);
    GameObject* rig = GameObject::Create("rig", &scene);
    Pelto::CameraView view;
};
