#pragma once

#include "Engine.h"
#include "engine/render/Camera.h"
#include "state/IkTypes.h"

class Enemy;

// The on-screen marker of an enemy's weak point: shown while the enemy is the target of a posing
// phase, it follows the weak-point bone on the screen. An enemy without a weak point never shows it.
class EnemyWeakPointUi : public Behaviour {
public:
    Ref<engine::Camera> _camera;
    Ref<Transform> _targetTransform;

    Transform* targetTransform() const { return _targetTransform.get(); }

    // Takes the main camera and the enemy's weak-point bone; the marker starts hidden.
    void StartLevel(Enemy* enemy, EnemyWeakPointType weakPointType);
    void SetActive(bool active);
    // Keeps the marker on the bone's screen point, also while it is hidden.
    void ManualLateUpdate();
};
