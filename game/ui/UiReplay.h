#pragma once

#include <memory>

#include "Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/DfButton.h"

class Data;
class ReplayExporter;

// The replay screen, shown while a cleared level plays again; its next button ends the replay.
class UiReplay : public Behaviour {
public:
    static void DescribeType(TypeBuilder<UiReplay>& t) {
        t.Field("_root", &UiReplay::_root).Field("_nextButton", &UiReplay::_nextButton);
        t.Field("_saveButton", &UiReplay::_saveButton).Field("_saveText", &UiReplay::_saveText);
    }

    // The replay being watched is the current level's; the save button's export reads it from here.
    void Bind(Data& data) { _data = &data; }
    void Initialize();
    void StartLevel();
    void StartReplay();
    // The save button keeps the replay being watched as a video and says where it went.
    void Update() override;

    UiReplay();
    ~UiReplay() override;

    DfButton* nextButton() const { return _nextButton.get(); }
    DfButton* saveButton() const { return _saveButton.get(); }
    engine::Text* saveText() const { return _saveText.get(); }
#ifdef __EMSCRIPTEN__
    const ReplayExporter* exporter() const {
        return nullptr;
    }  // the browser records (UiReplayWeb.cpp)
#else
    const ReplayExporter* exporter() const {
        return _exporter.get();
    }
#endif
    engine::RectTransform* root() const {
        return _root.get();
    }

private:
    void SetShown(bool shown);

    Ref<engine::RectTransform> _root;
    Ref<DfButton> _nextButton;
    Ref<DfButton> _saveButton;
    Ref<engine::Text> _saveText;
#ifdef __EMSCRIPTEN__
    void StopRecording();
    float _recordingStarted = -1.0f;  // unscaled time; negative while not recording
#else
    std::unique_ptr<ReplayExporter> _exporter;
#endif
    Data* _data = nullptr;
};
