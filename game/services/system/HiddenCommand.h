#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/BaseRaycaster.h"

namespace Pelto {

// Watches the pointer for a secret sequence of taps: the screen is a 3 x 3 keypad, "1" to "3"
// along the bottom row and "7" to "9" along the top, and when the last taps spell the password
// onMatch is called. It takes part in the user interface's ray casts only to see the pointer and
// never reports a hit, so it blocks nothing. An empty password matches nothing.
class HiddenCommand : public engine::BaseRaycaster {
public:
    static void DescribeType(TypeBuilder<HiddenCommand>& t) {
        t.Field("camera", &HiddenCommand::camera).Field("password", &HiddenCommand::password);
    }

    Ref<engine::Camera> camera;
    // Digits "1" to "9" (a scene setting).
    std::string password;
    std::function<void()> onMatch;

    void Raycast(const engine::PointerEventData& eventData,
                 std::vector<engine::RaycastResult>& results) override;
    engine::Camera* eventCamera() const override { return camera.get(); }

    const std::string& word() const { return _word; }

protected:
    void Awake() override;

private:
    // The key under a screen position, or 0 off the keypad.
    static char KeyAt(Vector2 position);

    std::string _word;
    bool _down = false;
};

}  // namespace Pelto
