#pragma once

#include <vector>

#include "Engine.h"
#include "engine/render/LineRenderer.h"

class Data;

// The path of an enemy's attack drawn as a line with a scrolling texture. Its authoring mode
// records the path from the moving object; StartLevel lays a chain of small trigger volumes
// along the line that count whether the player is inside.
class EnemyAttackTrail : public Behaviour {
public:
    // Recording mode: samples the object's path on the physics step.
    bool _recoard = false;
    float _recoardStep = 0.1f;
    Ref<engine::LineRenderer> _line;
    std::vector<Vector3> _positions;
    std::vector<Vector3> _resamplePositions;
    int _triggerCount = 0;
    // Shared by the texture scroll and the recording step.
    float _time = 0.0f;

    static void DescribeType(TypeBuilder<EnemyAttackTrail>& t) {
        t.Field("_recoard", &EnemyAttackTrail::_recoard)
            .Field("_recoardStep", &EnemyAttackTrail::_recoardStep);
    }

    // The trigger volumes are this far apart along the line.
    static constexpr float kColliderSpacing = 0.2f;
    // Recorded samples are redrawn this far apart.
    static constexpr float kRecordSpacing = 0.1f;
    // The texture moves one repeat in this many seconds of real time.
    static constexpr float kScrollPeriod = 4.0f;

    // Hides the trail and builds its trigger volumes along the line.
    void StartLevel();
    bool IsAttackPlayer(Data&) const { return _triggerCount > 0; }
    int triggerCount() const { return _triggerCount; }

    void Update() override { ScrollTexture(Time::unscaledDeltaTime); }
    void FixedUpdate() override { RecordStep(Time::fixedDeltaTime); }

protected:
    void Awake() override;

private:
    void ScrollTexture(float unscaledDeltaTime);
    void RecordStep(float stepLength);
    std::vector<Vector3> WorldLinePoints() const;
};
