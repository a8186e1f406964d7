#pragma once

#include "Engine.h"

// The fail screen: shown when the level is failed, held for kShowSeconds of game time.
class UiFailLevel : public Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;

    static void DescribeType(TypeBuilder<UiFailLevel>& t) { t.Field("_root", &UiFailLevel::_root); }

    void Initialize();
    void StartLevel();
    void StartReplay();
    // Shows the screen and holds; the screen stays shown after.
    Routine CoFailLevel();

    GameObject* root() const { return _root.get(); }

private:
    void SetShown(bool shown);

    Ref<GameObject> _root;
};
