#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

struct PlatformOptions {
    // Headless: no window, an offscreen EGL context of the window's size; input only from the script.
    bool headless = false;
    // Headless without drawing: no graphics context and no draw calls; everything else (effects,
    // UI layout and pointer events included) runs exactly as in a drawn frame.
    bool render = true;
    WindowOptions window;
    // Called once the windowing library has started, before the window and its GL context are
    // made (the longest part of opening: tens of milliseconds of loading the GL driver on this
    // thread), or before the offscreen context is made: where the caller starts work of its own
    // on other threads to overlap it. Not earlier: the windowing library's start reads its
    // input-method tables through stdio a character at a time, which takes a lock per character
    // once the process has a second thread.
    std::function<void()> whileOpening;
    // An input script file (see InputScript); empty for none.
    std::string inputScript;
};

// Everything between the frame loop and the machine: the window (or the offscreen context),
// the renderer registered in the loop's render phase (render, then present), the UI registered
// in its input phase and as the renderer's overlay, and per frame the input pump.
//   PlatformLoop platform(loop, options);
//   while (platform.PumpEvents()) loop.RunFrame(dt);
class PlatformLoop {
public:
    PlatformLoop(FrameLoop& loop, const PlatformOptions& options);
    ~PlatformLoop();

    // Reads this frame's input (window events, then the script's events for this frame) into
    // Input and the event system. Returns false once the window was asked to close or a stop
    // signal came (StopSignals).
    bool PumpEvents();
    bool quitRequested() const;
    // Once the game has loaded what it shows first, before its first frame: readies the renderer
    // (RenderSystem::Prepare), so that the first frame costs no more than the ones after it.
    // Nothing in a run that draws nothing.
    void Prepare();

    // Throws in a run that draws nothing (see rendering()).
    RenderSystem& renderer();
    bool rendering() const { return renderer_ != nullptr; }
    UiSystem& ui() { return *ui_; }
    // None when headless.
    Window* window() { return window_.get(); }
    InputScript* script() { return script_ ? &*script_ : nullptr; }

private:
    FrameLoop& loop_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderSystem> renderer_;
    std::unique_ptr<UiSystem> ui_;
    std::optional<InputScript> script_;
};

}  // namespace engine
