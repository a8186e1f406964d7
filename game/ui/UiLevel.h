#pragma once

#include "Engine.h"
#include "engine/ui/Text.h"

class Data;

// The level number at the top of the screen; it keeps its text through the replay and only
// changes colour.
class UiLevel : public Behaviour {
public:
    static constexpr const char* kLabelFormat = "关卡{0}";

    static void DescribeType(TypeBuilder<UiLevel>& t) {
        t.Field("_root", &UiLevel::_root)
            .Field("_text", &UiLevel::_text)
            .Field("_defaultColor", &UiLevel::_defaultColor)
            .Field("_replayColor", &UiLevel::_replayColor);
    }

    void Initialize() {}
    // The label shows the count of cleared levels plus one, whichever level index is played.
    void StartLevel(Data& data);
    void StartReplay();

    engine::Text* text() const { return _text.get(); }

private:
    Ref<GameObject> _root;
    Ref<engine::Text> _text;
    Color _defaultColor = Color::white();
    Color _replayColor = Color::white();
};
