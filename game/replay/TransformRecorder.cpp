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
    _time += Time::deltaTime;
    const Transform* pose = transform();
    Vector3 position = pose->position();
    Quaternion rotation = pose->rotation();
    const size_t n = _times.size();
    // While the object stands still the last sample's time moves on instead of a new sample:
    // between two samples of one pose the replay shows that pose at every moment.
    if (n >= 2 && SamePose(n - 1, position, rotation) && SamePose(n - 2, position, rotation)) {
        _times.back() = _time;
        return;
    }
    // In slow motion (a posing phase may be held for hours) the last sample moves on to this frame
    // until the samples are as far apart as a replay frame can tell.
    if (n >= 2 && _time - _times[n - 2] < SampleSearch::kMinInterval) {
        _times.back() = _time;
        _positions.back() = position;
        _rotations.back() = rotation;
        return;
    }
    _times.push_back(_time);
    _positions.push_back(position);
    _rotations.push_back(rotation);
}

bool TransformRecorder::SamePose(size_t k, Vector3 position, Quaternion rotation) const {
    const Vector3& p = _positions[k];
    const Quaternion& q = _rotations[k];
    return p.x == position.x && p.y == position.y && p.z == position.z && q.x == rotation.x &&
           q.y == rotation.y && q.z == rotation.z && q.w == rotation.w;
}
