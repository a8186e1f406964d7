#include "replay/LevelRecorder.h"

#include "engine/runtime/FrameProfiler.h"
#include "replay/SampleSearch.h"
#include "state/Data.h"

LevelRecorder::LevelRecorder() {
    _times.reserve(_capacity);
    _timeScales.reserve(_capacity);
    _attacks.reserve(_capacity);
}

void LevelRecorder::Clear() {
    _timeIndex = _startTimeIndex = _endTimeIndex = 0;
    _times.clear();
    _timeScales.clear();
    _attacks.clear();
}

void LevelRecorder::Record() {
    Clear();
    _time = 0.0f;
    _record = true;
    _play = false;
    // The sounds of the level go on the same clock (an event during a frame's update carries the
    // clock before that frame's step).
    _sounds = std::make_unique<SoundRecorder>([this] { return _time; });
    _sounds->Start();
}

void LevelRecorder::StartReplay() {
    if (_sounds)
        _sounds->Stop();
    _timeIndex = _startTimeIndex = _endTimeIndex = 0;
    _time = 0.0f;
    _record = false;
    _play = true;
}

void LevelRecorder::AttackEnemy(std::shared_ptr<AttackData> attackData) {
    _tmpAttackData = std::move(attackData);
}

void LevelRecorder::ManualLateUpdate(Data& data) {
    engine::FrameProfiler::Scope profiled(engine::FramePhase::Recorders);
    if (_play)
        ReplayStep(data);
    if (_record)
        RecordStep();
}

int LevelRecorder::GetTimeIndex(float value, int minIndex) const {
    return SampleSearch::TimeIndex(_times, value, minIndex);
}

float LevelRecorder::normalizedTime() const {
    // A recording without elapsed time has nothing to play, and its replay clock never moves:
    // it stays at the start rather than dividing by nothing.
    if (_times.empty() || !(_times.back() > 0.0f))
        return 0.0f;
    return _time / _times.back();
}

void LevelRecorder::ReplayStep(Data& data) {
    const int count = static_cast<int>(_times.size());
    if (count < 2)
        return;
    _startTimeIndex = _timeIndex;
    _time += Time::deltaTime;
    const int i = GetTimeIndex(_time, _timeIndex);
    _timeIndex = _endTimeIndex = i;
    float timeScale;
    if (i < count - 1) {
        const size_t k = static_cast<size_t>(i);
        const float f = Mathf::Clamp01(SampleSearch::Factor(_times[k], _times[k + 1], _time));
        timeScale = _timeScales[k] + (_timeScales[k + 1] - _timeScales[k]) * f;
    } else {
        _timeIndex = count - 1;
        timeScale = _timeScales.back();
    }
    // Slow-motion stretches replay at no less than the level's floor, so they do not drag.
    Time::timeScale = timeScale < data.level->replayMinTimeScale ? data.level->replayMinTimeScale : timeScale;
}

void LevelRecorder::RecordStep() {
    _time += Time::deltaTime;
    // In slow motion the last frame moves on to this one until the frames are as far apart as a
    // replay frame can tell, as in the transform recorders; a frame that holds an attack stays.
    const size_t n = _times.size();
    if (n >= 2 && !_attacks.back() && _time - _times[n - 2] < SampleSearch::kMinInterval) {
        _times.back() = _time;
        _timeScales.back() = Time::timeScale;
        _attacks.back() = std::move(_tmpAttackData);
        _tmpAttackData = nullptr;
        return;
    }
    _times.push_back(_time);
    _timeScales.push_back(Time::timeScale);
    _attacks.push_back(std::move(_tmpAttackData));
    _tmpAttackData = nullptr;
}
