#pragma once

#include "Engine.h"
#include "engine/render/Camera.h"

// A hint arrow from a handle toward an enemy: three segments that light one after another on real
// time, so the blink keeps its pace in slow motion.
class PlayerIkUiArrow : public Behaviour {
public:
    // Each segment is lit this long; the cycle of three is 1.8 s.
    static constexpr float kSegmentSeconds = 0.6f;
    static constexpr int kSegmentCount = 3;

    static void DescribeType(TypeBuilder<PlayerIkUiArrow>& t);

    float time() const { return _time; }
    // Which segment is lit at a clock value in [0, 1.8).
    static int SegmentAt(float time);

    void Set(Transform* from, Transform* to);
    void SetActive(bool active);
    void ManualLateUpdate();

private:
    Ref<engine::Camera> _camera;
    Ref<Transform> _from;
    Ref<Transform> _to;
    float _time = 0.0f;
};
