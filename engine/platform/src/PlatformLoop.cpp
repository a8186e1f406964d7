/*
 * Builds the machine side of a run in one of three forms: a window, an offscreen context, or no
 * graphics at all. The constructor settles on a context first, then registers either the renderer
 * and UI or their non-drawing counterparts with the frame loop. Each frame PumpEvents gathers
 * input before the caller runs the loop, and its result tells the caller when to stop. The loop is
 * only referenced, so it must outlive this object.
 */
#include "engine/platform/PlatformLoop.h"

#include <stdexcept>

#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/Screen.h"

namespace engine {

PlatformLoop::PlatformLoop(FrameLoop& loop, const PlatformOptions& options) : loop_(loop) {
    if (!options.render && !options.headless)
        throw std::invalid_argument("a window always draws: running without rendering needs headless");
    std::shared_ptr<GraphicsContext> context;
    // Without a display there is nothing to fit: the phone-sized screen, unless a size is given.
    PixelSize headless = options.window.width > 0 && options.window.height > 0
                             ? PixelSize{options.window.width, options.window.height}
                             : kSmallestPortraitWindow;
    // With a window, the Window constructor makes this call instead, so it happens once in either
    // case.
    if (options.headless && options.whileOpening)
        options.whileOpening();
    if (options.headless && !options.render) {
        Screen::SetPhysicalSize(headless.width, headless.height);
    } else if (options.headless) {
#ifdef __EMSCRIPTEN__
        throw std::invalid_argument(
            "a browser page has no offscreen context: drop --headless or add --no-render");
#else
        context = std::make_shared<OffscreenContext>(headless);
        Screen::SetPhysicalSize(headless.width, headless.height);
#endif
    } else {
        window_ = std::make_unique<Window>(options.window, options.whileOpening);
        context = window_->context();
    }
    // Loaded before anything is registered with the loop: a bad script throws here, and the
    // destructor that removes the systems would not run.
    if (!options.inputScript.empty())
        script_ = InputScript::Load(options.inputScript);
    if (context) {
        renderer_ = std::make_unique<RenderSystem>(context);
        RegisterRender(loop_, *renderer_);
        ui_ = RegisterUi(loop_, *renderer_);
    } else {
        RegisterRenderEffects(loop_);
        ui_ = RegisterUiEvents(loop_);
    }
    Input::Reset();
    ApplicationLifecycle::Reset();
}

// The systems leave the loop before the renderer they draw with is destroyed. The window is a
// member and goes after this body, so its GL context is still there while the renderer is torn
// down.
PlatformLoop::~PlatformLoop() {
    ui_.reset();
    loop_.RemoveSystem("render.effects");
    loop_.RemoveSystem("render.frame");
    renderer_.reset();
}

RenderSystem& PlatformLoop::renderer() {
    if (!renderer_)
        throw std::logic_error("this run draws nothing: there is no renderer");
    return *renderer_;
}

void PlatformLoop::Prepare() {
    if (renderer_)
        renderer_->Prepare();
}

// BeginFrame has to come first, ahead of this frame's events. Script events follow the window's,
// so they come last when both touch the same key or pointer.
bool PlatformLoop::PumpEvents() {
    Input::BeginFrame();
    if (window_)
        window_->PumpEvents();
    if (script_)
        script_->Feed();
    return !quitRequested();
}

// A stop signal ends the run the way a closed window does.
bool PlatformLoop::quitRequested() const {
    return (window_ && window_->quitRequested()) || StopSignals::received() != 0;
}

}  // namespace engine
