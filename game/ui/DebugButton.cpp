#include "ui/DebugButton.h"

void DebugButton::SetText(const std::string& label) {
    if (text)
        text->text = label;
}

void DebugButton::OnPointerClick(engine::PointerEventData&) {
    // A click may rebuild the panel and destroy this button: call a copy of the handler.
    if (auto handler = onClick)
        handler(*this);
}

std::string DebugButton::ContentProblem() const {
    if (!text)
        return "a debug button needs its label (\"text\")";
    return {};
}
