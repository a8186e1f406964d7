#pragma once

#include "Engine.h"
#include "engine/render/Camera.h"

// A hint arrow from a handle toward an enemy: three segments that light one after another on real
// time, so the blink keeps its pace in slow motion. On the fighter's canvas the arrow is a track
// from the handle to the enemy, and the lit segment (each is the same pointing hand) shows the
// move along it, over and over: it comes in on the handle, drags to the enemy, rests and fades.
class PlayerIkUiArrow : public Behaviour {
public:
    // Each segment is lit this long; the cycle of three is 1.8 s.
    static constexpr float kSegmentSeconds = 0.6f;
    static constexpr int kSegmentCount = 3;

    static void DescribeType(TypeBuilder<PlayerIkUiArrow>& t);

    float time() const { return _time; }
    // Which segment is lit at a clock value in [0, 1.8).
    static int SegmentAt(float time);

    // The lit segment's place along the track, as a share of the way from the handle, at a clock
    // value in [0, 1.8), and how opaque it is then.
    static float TravelAt(float time);
    static float OpacityAt(float time);

    void Set(Transform* from, Transform* to);
    void SetActive(bool active);
    void ManualLateUpdate();

private:
    // Stretches the track over `length` canvas units and places the segments on it.
    void LayOutAlong(float length);

    Ref<engine::Camera> _camera;
    Ref<Transform> _from;
    Ref<Transform> _to;
    float _time = 0.0f;
};
