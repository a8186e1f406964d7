/*
 * Turns new presses into keypad digits and keeps the latest in a window as long as the password,
 * calling back when the two are equal.
 */
#include "services/system/HiddenCommand.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Pelto {

void HiddenCommand::Awake() {
    // Blanks stand for presses not made yet, as no key yields a space.
    _word.assign(password.size(), ' ');
}

char HiddenCommand::KeyAt(Vector2 position) {
    int width = engine::Screen::width();
    int height = engine::Screen::height();
    if (width <= 0 || height <= 0)
        return 0;
    int column = static_cast<int>(std::floor(position.x * 3.0f / static_cast<float>(width)));
    int row = static_cast<int>(std::floor(position.y * 3.0f / static_cast<float>(height)));
    if (column < 0 || column > 2 || row < 0 || row > 2)
        return 0;
    // Column 2 in row 1 gives '1' + 2 + 3, which is '6'.
    return static_cast<char>('1' + column + 3 * row);
}

void HiddenCommand::Raycast(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>&) {
    bool pressedNow = eventData.pressed && !_down;
    // Updated before the early returns, so a held press counts once even if it began off the
    // keypad.
    _down = eventData.pressed;
    if (!pressedNow || _word.empty())
        return;
    char key = KeyAt(eventData.position);
    if (key == 0)
        return;
    _word.erase(0, 1);
    _word.push_back(key);
    if (_word == password && onMatch)
        onMatch();
}

}  // namespace Pelto
