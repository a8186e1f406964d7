/*
 * Small helpers over Transform; the Z setter reads the world Euler angles first so that X and Y go
 * back unchanged.
 */
#include "state/TransformExtension.h"

void TransformExtension::DestroyAllChildren(Transform* transform) {
    for (int i = 0; i < transform->childCount(); ++i)
        Object::Destroy(transform->GetChild(i)->gameObject());
}

void TransformExtension::SetRotationEulerZ(Transform* transform, float z) {
    Vector3 euler = transform->eulerAngles();
    transform->SetEulerAngles({euler.x, euler.y, z});
}
