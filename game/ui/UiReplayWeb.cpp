// The replay screen in the browser build: its save button records what the canvas shows with the
// browser's own recorder and downloads it as a WebM, or is hidden where the browser cannot record.
#ifdef __EMSCRIPTEN__

#include <fmt/format.h>

#include <ctime>

#include "engine/platform/CanvasRecorder.h"
#include "engine/runtime/Time.h"
#include "ui/UiReplay.h"

namespace {

// Long enough for a whole pass of any level's replay; leaving the replay ends it sooner.
constexpr float kLongestRecordingSeconds = 12.0f;

std::string RecordingName() {
    std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
    return fmt::format("slowstrike_replay_{}.webm", stamp);
}

}  // namespace

UiReplay::UiReplay() = default;
UiReplay::~UiReplay() = default;

void UiReplay::SetShown(bool shown) {
    if (_root)
        _root->gameObject()->SetActive(shown);
    if (!shown)
        StopRecording();
}

void UiReplay::Initialize() {
    SetShown(false);
    if (_saveButton && !engine::CanvasRecorder::supported())
        _saveButton->gameObject()->SetActive(false);
}

void UiReplay::StartLevel() {
    SetShown(false);
    if (_saveText)
        _saveText->text.clear();
}

void UiReplay::StartReplay() {
    SetShown(true);
}

void UiReplay::StopRecording() {
    if (_recordingStarted < 0.0f)
        return;
    _recordingStarted = -1.0f;
    std::string name = RecordingName();
    engine::CanvasRecorder::StopAndDownload(name);
    if (_saveText)
        _saveText->text = "已保存 " + name;
}

void UiReplay::Update() {
    if (_saveButton && _saveButton->justClicked() && _recordingStarted < 0.0f) {
        if (engine::CanvasRecorder::Start()) {
            _recordingStarted = engine::Time::unscaledTime;
        } else if (_saveText) {
            _saveText->text = "保存失败";
        }
    }
    if (_recordingStarted < 0.0f)
        return;
    float elapsed = engine::Time::unscaledTime - _recordingStarted;
    if (elapsed >= kLongestRecordingSeconds) {
        StopRecording();
        return;
    }
    if (_saveText)
        _saveText->text =
            fmt::format("保存中 {}%", static_cast<int>(elapsed / kLongestRecordingSeconds * 100.0f));
}

#endif
