#pragma once

#include "Engine.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"

// The replay screen, shown while a cleared level plays again; its next button ends the replay.
class UiReplay : public Behaviour {
public:
    static void DescribeType(TypeBuilder<UiReplay>& t) {
        t.Field("_root", &UiReplay::_root).Field("_nextButton", &UiReplay::_nextButton);
    }

    void Initialize();
    void StartLevel();
    void StartReplay();

    DfButton* nextButton() const { return _nextButton.get(); }
    engine::RectTransform* root() const { return _root.get(); }

private:
    void SetShown(bool shown);

    Ref<engine::RectTransform> _root;
    Ref<DfButton> _nextButton;
};
