#include "ui/UiReplay.h"

// The browser build keeps its replays with the browser's own recorder: UiReplayWeb.cpp.
#ifndef __EMSCRIPTEN__

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "replay/ReplayExporter.h"
#include "state/Data.h"

// Defined here, where ReplayExporter is complete, because the unique_ptr member needs the full
// type to delete it.
UiReplay::UiReplay() = default;
UiReplay::~UiReplay() = default;

void UiReplay::SetShown(bool shown) {
    if (_root)
        _root->gameObject()->SetActive(shown);
}

void UiReplay::Initialize() {
    SetShown(false);
}

void UiReplay::StartLevel() {
    SetShown(false);
    // An export still capturing finishes on its own once the replay stops; one that only waited
    // for a replay to start is dropped with the level.
    if (_exporter && (_exporter->finished() || _exporter->state() == ReplayExporter::State::Waiting))
        _exporter.reset();
    if (_saveText)
        _saveText->text.clear();
}

void UiReplay::StartReplay() {
    SetShown(true);
}

void UiReplay::Update() {
    bool busy = _exporter && !_exporter->finished();
    if (_saveButton && _saveButton->justClicked() && !busy && engine::RenderSystem::current())
        _exporter = std::make_unique<ReplayExporter>(*engine::RenderSystem::current(), [data = _data]() {
            return data ? data->level.get() : nullptr;
        });
    if (!_exporter || !_saveText)
        return;
    switch (_exporter->state()) {
        case ReplayExporter::State::Waiting:
            _saveText->text = "保存中…";
            break;
        case ReplayExporter::State::Capturing:
        case ReplayExporter::State::Encoding:
            _saveText->text =
                fmt::format("保存中 {}%", static_cast<int>(std::floor(_exporter->progress() * 100.0f)));
            break;
        case ReplayExporter::State::Done:
            _saveText->text = "已保存 " + _exporter->path().filename().string();
            break;
        case ReplayExporter::State::Failed:
            _saveText->text = "保存失败: " + _exporter->error();
            break;
    }
}

#endif
