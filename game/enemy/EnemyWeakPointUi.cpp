/*
 * Projects an enemy's weak-point bone through the main camera to place a marker on screen.
 * StartLevel must run first, because without a bone the other calls do nothing.
 */
#include "enemy/EnemyWeakPointUi.h"

#include "enemy/Enemy.h"
#include "engine/ui/RectTransform.h"

void EnemyWeakPointUi::StartLevel(Enemy* enemy, EnemyWeakPointType weakPointType) {
    _camera = engine::Camera::main();
    _targetTransform = enemy ? Enemy::WeakPointBone(enemy->animator(), weakPointType) : nullptr;
    gameObject()->SetActive(false);
}

void EnemyWeakPointUi::SetActive(bool active) {
    if (_targetTransform)
        gameObject()->SetActive(active);
}

void EnemyWeakPointUi::ManualLateUpdate() {
    if (!_targetTransform || !_camera)
        return;
    Vector3 screen = _camera->WorldToScreenPoint(_targetTransform->position());
    // Drops the depth that the projection returns in z.
    screen.z = 0.0f;
    engine::RectTransform::Of(gameObject())->SetPosition(screen);
}
