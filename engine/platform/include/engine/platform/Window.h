#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/GraphicsContext.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Slowstrike";
    // A phone held upright. 0 for either side: the size that fits the display (FitPortraitWindow).
    int width = 540;
    int height = 960;
    bool resizable = true;
};

// The smallest window the game opens by itself: a small phone's screen.
inline constexpr PixelSize kSmallestPortraitWindow{540, 960};

// The window for a display whose usable area (without task bars and docks) is usableWidth x
// usableHeight: the largest 9:16 size within 90 % of the usable height that also fits the usable
// width, never below kSmallestPortraitWindow.
PixelSize FitPortraitWindow(int usableWidth, int usableHeight);

// An SDL window with an OpenGL 3.3 core context. Its events (mouse, touch, keys, resizing and
// the close button) go to Input and the screen. Throws RenderError when no window or context
// can be made. Without an X server SDL falls back to its offscreen driver.
class Window {
public:
    // `whileOpening`: called between the windowing library's start and the window's (see
    // PlatformOptions).
    explicit Window(const WindowOptions& options = {}, const std::function<void()>& whileOpening = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The context for the renderer (a WindowContext over this window).
    std::shared_ptr<GraphicsContext> context() const { return context_; }
    PixelSize drawableSize() const;
    // Asks for a new size in screen coordinates; the window's resize event follows, as when the user drags.
    void Resize(PixelSize size);
    // Handles every pending event; positions reach Input in screen pixels.
    void PumpEvents();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;
    SDL_Window* handle() const { return window_; }

private:
    struct EventPump;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::shared_ptr<GraphicsContext> context_;
    std::unique_ptr<EventPump> pump_;
    bool quitRequested_ = false;
};

}  // namespace engine
