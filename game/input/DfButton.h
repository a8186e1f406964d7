#pragma once

#include <functional>
#include <string>

#include "Engine.h"
#include "engine/ui/EventHandlers.h"

// A UI button that latches its pointer events as flags for the game to poll once per frame.
// The one-frame flags hold from the event until the late step of the same frame; pointerDown
// holds from press to release.
class DfButton : public Behaviour,
                 public engine::IPointerClickHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
public:
    static void DescribeType(TypeBuilder<DfButton>& t) { t.Field("_clickSound", &DfButton::_clickSound); }
    // Plays a click's sound by name; the game sets it up (no sound until it does).
    static inline std::function<void(const std::string&)> playClickSound;

    bool justClicked() const { return _justClicked; }
    void SetJustClicked(bool value) { _justClicked = value; }
    bool justPointerDown() const { return _justPointerDown; }
    void SetJustPointerDown(bool value) { _justPointerDown = value; }
    bool justPointerUp() const { return _justPointerUp; }
    void SetJustPointerUp(bool value) { _justPointerUp = value; }
    bool pointerDown() const { return _pointerDown; }
    void SetPointerDown(bool value) { _pointerDown = value; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Ends the frame's one-frame flags, as the late step does.
    void ManualLateUpdate();
    // Switches the component itself; the object's active state stays as it is.
    void SetActive(bool active);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ClearAll();

    // The effect a click plays; none when empty.
    std::string _clickSound;
    bool _justClicked = false;
    bool _justPointerDown = false;
    bool _justPointerUp = false;
    bool _pointerDown = false;
};
