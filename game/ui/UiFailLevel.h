#pragma once

#include "Engine.h"
#include "input/DfButton.h"

// The fail screen: shown when the level is failed, held for kShowSeconds of game time, or until a
// tap on it (or on the retry button over it) asks for the retry at once.
class UiFailLevel : public Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;

    static void DescribeType(TypeBuilder<UiFailLevel>& t) {
        t.Field("_root", &UiFailLevel::_root).Field("_tapButton", &UiFailLevel::_tapButton);
    }

    void Initialize();
    void StartLevel();
    void StartReplay();
    // Shows the screen and holds; the screen stays shown after. `retry` also cuts the hold short.
    Routine CoFailLevel(DfButton* retry = nullptr);
    DfButton* tapButton() const { return _tapButton.get(); }

    GameObject* root() const { return _root.get(); }

private:
    void SetShown(bool shown);

    Ref<GameObject> _root;
    Ref<DfButton> _tapButton;
};
