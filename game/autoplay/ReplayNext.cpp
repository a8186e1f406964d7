/*
 * Finds the replay's next button through the game's UI and gives its screen point.
 */
#include "autoplay/ReplayNext.h"

#include "autoplay/Finger.h"
#include "engine/ui/RectTransform.h"
#include "input/DfButton.h"
#include "state/Data.h"
#include "ui/UiManager.h"
#include "ui/UiReplay.h"

std::optional<Vector2> ReplayNextOnScreen(Data& data) {
    UiManager* ui = data.game ? data.game->ui.get() : nullptr;
    UiReplay* replay = ui ? ui->replay() : nullptr;
    DfButton* next = replay ? replay->nextButton() : nullptr;
    // A null at any link above arrives here as a null button, so one check covers them.
    if (!next || !next->gameObject()->activeInHierarchy())
        return std::nullopt;
    return ScreenOf(engine::RectTransform::Of(next->gameObject()));
}
