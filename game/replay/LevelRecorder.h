#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "Engine.h"
#include "replay/SoundRecorder.h"
#include "state/EventData.h"

class Data;

// Records the level clock of every frame (accumulated game time, the time scale and the attack
// that landed in the frame) so that a cleared level can be replayed; during the replay it drives
// the time scale from the recording and reports which recorded frames the current frame passed.
// Driven by hand from the level's late update, after every transform recorder of the frame.
class LevelRecorder : public Component {
public:
    // Each per-frame list holds this many frames before it has to grow (a minute at 60 fps).
    static constexpr int _capacity = 3600;

    LevelRecorder();

    // Forgets the recording and rewinds the replay indices; recording and replay stay as they are.
    void Clear();
    // Starts a new recording from clock 0.
    void Record();
    // Replays the recording from its start; may be called again to restart it.
    void StartReplay();
    // Files the attack under the next recorded frame (a later call in the same frame replaces it).
    void AttackEnemy(std::shared_ptr<AttackData> attackData);
    // One frame: replays (sets the time scale) or records, whichever is on.
    void ManualLateUpdate(Data& data);
    int GetTimeIndex(float value, int minIndex) const;

    // The replay index before and after the current frame's advance.
    int startTimeIndex() const { return _startTimeIndex; }
    int endTimeIndex() const { return _endTimeIndex; }
    // One entry per recorded frame: the attack that landed in it, or none.
    const std::vector<std::shared_ptr<AttackData>>& attacks() const { return _attacks; }

    // The recorded frames the replay passed in this game frame (start to end time index), from the one
    // after `after` on: calls `visit(index, blow)` for each that holds a blow and returns the last
    // frame looked at (`after` when there was none), so a caller that keeps it sees each frame once.
    template <typename Visit>
    int VisitBlowsPassed(int after, Visit&& visit) const {
        int last = after;
        int end = std::min(_endTimeIndex, static_cast<int>(_attacks.size()) - 1);
        for (int i = std::max({_startTimeIndex, after + 1, 0}); i <= end; ++i) {
            last = i;
            if (const auto& blow = _attacks[static_cast<size_t>(i)])
                visit(i, *blow);
        }
        return last;
    }
    // The replay clock over the recorded length: at least 1 once the replay has reached its end;
    // 0 for a recording without elapsed time.
    float normalizedTime() const;

    const std::vector<float>& times() const { return _times; }
    const std::vector<float>& timeScales() const { return _timeScales; }
    float time() const { return _time; }
    bool recording() const { return _record; }
    bool playing() const { return _play; }
    int timeIndex() const { return _timeIndex; }
    // What the sound voices did during the recording, on this recorder's clock; none before Record.
    const SoundRecorder* sounds() const { return _sounds.get(); }

private:
    void ReplayStep(Data& data);
    void RecordStep();

    std::vector<float> _times;
    std::vector<float> _timeScales;
    std::vector<std::shared_ptr<AttackData>> _attacks;
    float _time = 0.0f;
    bool _record = false;
    bool _play = false;
    std::shared_ptr<AttackData> _tmpAttackData;
    int _timeIndex = 0;
    int _startTimeIndex = 0;
    int _endTimeIndex = 0;
    std::unique_ptr<SoundRecorder> _sounds;
};
