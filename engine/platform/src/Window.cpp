/*
 * Opens an SDL window with an OpenGL context and translates SDL's events into calls on Input,
 * Screen and ApplicationLifecycle. The constructor starts SDL, sets the GL attributes, makes the
 * window and its context, and wraps them in a WindowContext for the renderer. After that
 * PumpEvents drains SDL's queue once a frame through EventPump, which holds the touch ids and
 * converts positions. Pointer positions are scaled by the current Screen size, so a resize handled
 * earlier in the queue affects the events after it.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "SdlKeys.h"
#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Finger ids start at 0, so -1 can never clash with a touch.
constexpr int kMousePointer = -1;

[[noreturn]] void Fail(const std::string& what) {
    throw RenderError(what + ": " + SDL_GetError());
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Handle
// drops the -1 of other buttons.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The size asked for, or the one that fits the display the window opens on.
PixelSize ChosenSize(const WindowOptions& options) {
    if (options.width > 0 && options.height > 0)
        return {options.width, options.height};
    SDL_Rect usable{};
    // Display 0 is also where SDL_WINDOWPOS_CENTERED puts the window.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return kSmallestPortraitWindow;  // no display to measure: the phone-sized window
    return FitPortraitWindow(usable.w, usable.h);
}

}  // namespace

// Integer division rounds down to whole steps. A usable area of 2560 x 1400 gives min(1260 / 16,
// 2560 / 9) = min(78, 284) = 78 steps, so 702 x 1248.
PixelSize FitPortraitWindow(int usableWidth, int usableHeight) {
    // Whole 9:16 steps keep the shape exact: 60 steps of 9 x 16 are 540 x 960.
    int steps = std::min(usableHeight * 9 / 10 / 16, usableWidth / 9);
    // 960 / 16 = 60 steps. This floor wins even over the display: a usable height of 1040 allows
    // 58 steps but still gets 540 x 960.
    int smallest = kSmallestPortraitWindow.height / 16;
    steps = std::max(steps, smallest);
    return {steps * 9, steps * 16};
}

// Turns SDL's events into Input calls, with positions on the game's screen: pixels of the
// chosen resolution from the bottom-left corner, whatever the window's size and density.
struct Window::EventPump {
    SDL_Window* window;
    // Holds an entry only while the finger is down; FINGERUP removes it, which frees the small id.
    std::map<SDL_FingerID, int> fingers;

    // SDL counts y downwards from the top, so it is flipped before scaling. In a 270 x 480 window
    // with a 540 x 960 screen, (100, 120) becomes (200, 720). The max keeps a window of zero size
    // from dividing by zero.
    Vector2 FromWindowPoint(int x, int y) const {
        int width = 1, height = 1;
        SDL_GetWindowSize(window, &width, &height);
        float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(width, 1));
        float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(height, 1));
        return {static_cast<float>(x) * sx, static_cast<float>(height - y) * sy};
    }
    // SDL gives touches as fractions of the window, y downwards: (0.5, 0.25) on a 540 x 960 screen
    // becomes (270, 720).
    Vector2 FromTouch(float x, float y) const {
        return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
    }
    // Fingers get small ids in the order they touch, as phones number them.
    int FingerId(SDL_FingerID finger) {
        auto found = fingers.find(finger);
        if (found != fingers.end())
            return found->second;
        // Takes the lowest free id. With fingers 0 and 1 down, lifting 0 and touching again gives
        // 0 once more, while the other finger stays 1.
        int id = 0;
        while (IdInUse(id))
            ++id;
        fingers[finger] = id;
        return id;
    }
    bool IdInUse(int id) const {
        for (const auto& entry : fingers)
            if (entry.second == id)
                return true;
        return false;
    }

    // A minimised or hidden window is a game in the background; focus follows the window's.
    static void HandleLifecycle(Uint8 windowEvent) {
        // Pausing and focus are tracked apart: losing focus alone does not pause, and regaining it
        // does not resume.
        switch (windowEvent) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                ApplicationLifecycle::SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                ApplicationLifecycle::SetPaused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ApplicationLifecycle::SetFocused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ApplicationLifecycle::SetFocused(true);
                break;
            default:
                break;
        }
    }

    // Only ever sets quit to true, so a close request cannot be undone by later events.
    void Handle(const SDL_Event& event, bool& quit) {
        switch (event.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats KEYDOWN while a key is held; only the real press and release are
                // passed on.
                if (!event.key.repeat)
                    Input::SetKey(KeyCodeFromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION:
                // Touches arrive as touches; SDL's mouse copies of them would press twice.
                if (event.motion.which != SDL_TOUCH_MOUSEID)
                    Input::PointerMove(kMousePointer, FromWindowPoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = MouseButtonIndex(event.button.button);
                // The finger events below already report touches, so their mouse copies are
                // dropped here as well.
                if (event.button.which == SDL_TOUCH_MOUSEID || button < 0)
                    break;
                Vector2 at = FromWindowPoint(event.button.x, event.button.y);
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    Input::PointerDown(kMousePointer, at, button);
                else
                    Input::PointerUp(kMousePointer, at, button);
                break;
            }
            case SDL_FINGERDOWN:
                Input::PointerDown(FingerId(event.tfinger.fingerId),
                                   FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Input::PointerMove(FingerId(event.tfinger.fingerId),
                                   FromTouch(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_FINGERUP:
                Input::PointerUp(FingerId(event.tfinger.fingerId),
                                 FromTouch(event.tfinger.x, event.tfinger.y));
                // Must follow PointerUp: FingerId would give a finger it no longer finds a new id,
                // and the release would reach the wrong pointer.
                fingers.erase(event.tfinger.fingerId);
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for resizes by the user and by the program alike. The drawable
                // size is asked for because the event carries screen coordinates, which differ
                // from pixels on a high-density display.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int width = 0, height = 0;
                    SDL_GL_GetDrawableSize(window, &width, &height);
                    Screen::Resize(width, height);
                }
                HandleLifecycle(event.window.event);
                break;
            // A phone's system sends the game to the background and brings it back.
            case SDL_APP_WILLENTERBACKGROUND:
                ApplicationLifecycle::EnterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                ApplicationLifecycle::EnterForeground();
                break;
            default:
                break;
        }
    }
};

// A constructor that throws never runs its destructor, so each failure below undoes by hand what
// has been set up so far.
Window::Window(const WindowOptions& options, const std::function<void()>& whileOpening) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fail("SDL video cannot start");
    if (whileOpening)
        whileOpening();
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0. The page's canvas is the window; it keeps the size asked for
    // here and the page scales it to fit (SDL maps pointer positions back onto it).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#ifdef __EMSCRIPTEN__
    // A resizable canvas would be stretched to the whole page, losing the phone's shape.
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
#endif
    PixelSize size = ChosenSize(options);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.width, size.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot open a " + std::to_string(size.width) + "x" + std::to_string(size.height) + " window");
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("no OpenGL 3.3 core context for the window");
    }
#ifndef __EMSCRIPTEN__
    // The browser paces frames itself (requestAnimationFrame).
    SDL_GL_SetSwapInterval(1);
#endif
    // The hooks copy the raw handles instead of capturing this. The context is shared and may
    // outlive the Window, but its hooks must not be called once the handles are destroyed.
    SDL_Window* window = window_;
    void* gl = glContext_;
    context_ = std::make_shared<WindowContext>(
        WindowContext::Hooks{[window, gl] { SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(gl)); },
                             [window] {
                                 int width = 0, height = 0;
                                 SDL_GL_GetDrawableSize(window, &width, &height);
                                 return PixelSize{width, height};
                             },
                             [window] { SDL_GL_SwapWindow(window); }, 0});
    pump_ = std::make_unique<EventPump>(EventPump{window_, {}});
    // Gives Screen its first size in pixels, which may exceed the size asked for on a high-density
    // display. Later changes arrive through SIZE_CHANGED.
    PixelSize drawable = drawableSize();
    Screen::SetPhysicalSize(drawable.width, drawable.height);
    float dpi = 0.0f;
    // When SDL cannot tell the density, Screen keeps the value it has.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        Screen::SetDpi(dpi);
}

// Runs in the reverse order of creation: the context belongs to the window, and both need the
// video subsystem.
Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelSize Window::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

void Window::Resize(PixelSize size) {
    SDL_SetWindowSize(window_, size.width, size.height);
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        pump_->Handle(event, quitRequested_);
}

std::string Window::videoDriver() const {
    // SDL returns null when no video driver is running, and a std::string must not be built from
    // null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace engine
