#pragma once

#include <functional>

#include "Engine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One button of the debug panel: a label on a background that tells its owner when clicked.
class DebugButton : public Behaviour, public engine::IPointerClickHandler {
public:
    Ref<engine::Text> text;
    Ref<engine::Image> bg;
    std::function<void(DebugButton&)> onClick;

    static void DescribeType(TypeBuilder<DebugButton>& t) {
        t.Field("text", &DebugButton::text).Field("bg", &DebugButton::bg);
    }

    void SetText(const std::string& label);
    void OnPointerClick(engine::PointerEventData& eventData) override;
    std::string ContentProblem() const override;
};
