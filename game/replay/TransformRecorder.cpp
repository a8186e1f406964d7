/*
 * Samples the object's position and rotation with a clock and later poses the object from those
 * samples. Record and Play each reset the clock and choose the mode, and ManualLateUpdate then
 * runs one step per call. The three sample lists grow together, so one index from the time search
 * addresses the same moment in all of them.
 */
#include "replay/TransformRecorder.h"

#include "replay/SampleSearch.h"

TransformRecorder::TransformRecorder() {
    _times.reserve(_capacity);
    _positions.reserve(_capacity);
    _rotations.reserve(_capacity);
}

void TransformRecorder::Clear() {
    _timeIndex = 0;
    _times.clear();
    _positions.clear();
    _rotations.clear();
}

void TransformRecorder::Record() {
    Clear();
    _time = 0.0f;
    _record = true;
    _play = false;
}

void TransformRecorder::Play() {
    // The search only goes forward from this index, so a restarted clock needs it back at 0.
    _timeIndex = 0;
    _time = 0.0f;
    _record = false;
    _play = true;
}

void TransformRecorder::ManualLateUpdate() {
    if (_play)
        ReplayStep();
    if (_record)
        RecordStep();
}

int TransformRecorder::GetTimeIndex(const std::vector<float>& values, float value, int minIndex) {
    return SampleSearch::TimeIndex(values, value, minIndex);
}

void TransformRecorder::ReplayStep() {
    const int count = static_cast<int>(_times.size());
    if (count < 2)
        return;
    _time += Time::deltaTime;
    const int i = GetTimeIndex(_times, _time, _timeIndex);
    _timeIndex = i;
    Vector3 p0, p1;
    Quaternion q0, q1;
    float f;
    if (i < count - 1) {
        const size_t k = static_cast<size_t>(i);
        p0 = _positions[k];
        p1 = _positions[k + 1];
        q0 = _rotations[k];
        q1 = _rotations[k + 1];
        f = SampleSearch::Factor(_times[k], _times[k + 1], _time);
    } else {
        _timeIndex = count - 1;
        p0 = p1 = _positions.back();
        q0 = q1 = _rotations.back();
        f = 1.0f;
    }
    // The factor can leave 0..1. With samples at 0.02 and 0.04, a first clock of 0.01 gives -0.5,
    // which becomes 0 and holds the first pose.
    f = Mathf::Clamp01(f);
    Transform* pose = transform();
    pose->SetPosition(p0 + (p1 - p0) * f);
    pose->SetRotation(Quaternion::Lerp(q0, q1, f));
}

void TransformRecorder::RecordStep() {
    // The clock moves before the sample is taken, as in ReplayStep, so equal frame times bring the
    // replay exactly onto the sample times.
    _time += Time::deltaTime;
    const Transform* pose = transform();
    _times.push_back(_time);
    _positions.push_back(pose->position());
    _rotations.push_back(pose->rotation());
}
