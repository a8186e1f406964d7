#pragma once

#include "Engine.h"

class TransformExtension {
public:
    // Destroys every child object; destruction waits for the end of the frame, so the children
    // are visited by index while the count stays the same.
    static void DestroyAllChildren(Transform* transform);
    static void SetPosition(Transform* transform, Vector3 position) { transform->SetPosition(position); }
    static void SetLocalScale(Transform* transform, float scale) {
        transform->SetLocalScale({scale, scale, scale});
    }
    // Sets the Z Euler angle of the world rotation, keeping X and Y.
    static void SetRotationEulerZ(Transform* transform, float z);
};
