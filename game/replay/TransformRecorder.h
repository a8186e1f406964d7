#pragma once

#include <vector>

#include "Engine.h"

// Records its object's world position and rotation every frame and, during the replay, poses the
// object between the recorded samples. Recorders write world poses, so a parent's recorder must
// run before its children's in a frame.
class TransformRecorder : public Component {
public:
    // Each per-frame list holds this many frames before it has to grow (a minute at 60 fps).
    static constexpr int _capacity = 3600;

    TransformRecorder();

    // Forgets the recording and rewinds the replay index; recording and replay stay as they are.
    void Clear();
    // Starts a new recording from clock 0.
    void Record();
    // Replays the recording from its start; may be called again to restart it.
    void Play();
    // One frame: poses the object from the recording, or records its pose, whichever is on.
    void ManualLateUpdate();
    static int GetTimeIndex(const std::vector<float>& values, float value, int minIndex);

    const std::vector<float>& times() const { return _times; }
    const std::vector<Vector3>& positions() const { return _positions; }
    const std::vector<Quaternion>& rotations() const { return _rotations; }
    float time() const { return _time; }
    bool recording() const { return _record; }
    bool playing() const { return _play; }
    int timeIndex() const { return _timeIndex; }

private:
    void ReplayStep();
    void RecordStep();
    bool SamePose(size_t k, Vector3 position, Quaternion rotation) const;

    std::vector<float> _times;
    std::vector<Vector3> _positions;
    std::vector<Quaternion> _rotations;
    float _time = 0.0f;
    bool _record = false;
    bool _play = false;
    int _timeIndex = 0;
};
