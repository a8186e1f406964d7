#pragma once

#include "Engine.h"

// The clear screen: shown when the level is cleared, with an emblem that turns slowly while the
// screen holds.
class UiClearLevel : public Behaviour {
public:
    static constexpr float kShowSeconds = 2.0f;
    // One whole turn of the emblem would take this long; the screen holds for a third of it.
    static constexpr float kSpinSeconds = 6.0f;

    static void DescribeType(TypeBuilder<UiClearLevel>& t) {
        t.Field("_root", &UiClearLevel::_root).Field("_clear", &UiClearLevel::_clear);
    }

    void Initialize();
    void StartLevel();
    void StartReplay();
    // Shows the screen and holds for kShowSeconds of game time; the screen stays shown after.
    Routine CoClearLevel();

    GameObject* root() const { return _root.get(); }

private:
    void SetShown(bool shown);

    Ref<GameObject> _root;
    Ref<Transform> _clear;
};
