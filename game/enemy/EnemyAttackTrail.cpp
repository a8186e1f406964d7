/*
 * Lays trigger volumes along an attack line, counts the player's overlaps with them, scrolls the
 * line's texture and, in recording mode, redraws the line from the object's sampled positions.
 * StartLevel takes its path from WorldLinePoints, and callbacks on the volumes keep _triggerCount,
 * which IsAttackPlayer reads. Scrolling runs per frame, recording per physics step.
 */
#include "enemy/EnemyAttackTrail.h"

#include <stdexcept>
#include <string>

#include "curves/LineUtil.h"
#include "enemy/ColliderEvent.h"
#include "state/ResourcesUtil.h"

namespace {
const char* const kColliderPath = "Enemies/EnemyAttackCollider";
}

void EnemyAttackTrail::Awake() {
    _line = GetComponent<engine::LineRenderer>();
}

void EnemyAttackTrail::StartLevel() {
    gameObject()->SetActive(false);
    // Looked up again, so the method does not rely on Awake having run.
    _line = GetComponent<engine::LineRenderer>();
    std::vector<Vector3> points = LineUtil::Resample(WorldLinePoints(), kColliderSpacing);
    for (const Vector3& point : points) {
        GameObject* volume = ResourcesUtil::Instantiate(kColliderPath, transform());
        volume->transform()->SetPosition(point);
        auto* events = volume->GetComponent<ColliderEvent>();
        if (!events)
            throw std::runtime_error(std::string("[EnemyAttackTrail.StartLevel] \"") + kColliderPath +
                                     "\" has no ColliderEvent");
        // Counts overlaps, not a yes or no: a player touching two neighbouring volumes makes 2,
        // and leaving one still leaves 1, so the player stays inside.
        events->onTriggerEnter = [this](engine::Collider* other) {
            if (other && other->CompareTag("Player"))
                ++_triggerCount;
        };
        events->onTriggerExit = [this](engine::Collider* other) {
            if (other && other->CompareTag("Player"))
                --_triggerCount;
        };
    }
}

std::vector<Vector3> EnemyAttackTrail::WorldLinePoints() const {
    std::vector<Vector3> points;
    if (!_line)
        return points;
    // Local points go through the line's transform, because the volumes are placed by world
    // position.
    for (const Vector3& point : _line->positions)
        points.push_back(_line->useWorldSpace ? point : _line->transform()->TransformPoint(point));
    return points;
}

void EnemyAttackTrail::ScrollTexture(float unscaledDeltaTime) {
    // Wraps at the period: 3.9 + 0.2 gives 0.1, an offset of -0.025.
    _time = Mathf::Repeat(_time + unscaledDeltaTime, kScrollPeriod);
    if (_line)
        _line->material()->mainTextureOffset = {-_time / kScrollPeriod, 0.0f};
}

void EnemyAttackTrail::RecordStep(float stepLength) {
    if (!_recoard)
        return;
    _time += stepLength;
    if (!(_time > _recoardStep))
        return;
    Log::Info("_positions.Count = " + std::to_string(_positions.size()));
    _time = 0.0f;
    _positions.push_back(transform()->position());
    if (!_line)
        return;
    // The line shows the whole evenly spaced path, however many points that takes.
    _line->SetPositionCount(static_cast<int>(_positions.size()));
    _line->SetPositions(LineUtil::Resample(_positions, kRecordSpacing));
}
