/*
 * Writes the level label at level start and recolours it for the replay; with totalLevel 4 the
 * label shows 5.
 */
#include "ui/UiLevel.h"

#include <fmt/format.h>

#include "state/Data.h"

void UiLevel::StartLevel(Data& data) {
    if (!_text)
        throw std::runtime_error("[UiLevel.StartLevel] the label of \"" + GetName() + "\" is not set");
    _text->color = _defaultColor;
    _text->text = fmt::format(fmt::runtime(kLabelFormat), data.user->totalLevel + 1);
}

void UiLevel::StartReplay() {
    if (_text)
        _text->color = _replayColor;
}
