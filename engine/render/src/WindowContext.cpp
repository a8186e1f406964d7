/*
 * Forwards window operations to hooks supplied by the caller; makeCurrent and drawableSize are
 * required at construction, while a missing swapBuffers turns SwapBuffers into a no-op.
 */
#include "engine/render/GraphicsContext.h"

namespace engine {

WindowContext::WindowContext(Hooks hooks) : hooks_(std::move(hooks)) {
    if (!hooks_.makeCurrent || !hooks_.drawableSize)
        throw RenderError("WindowContext needs makeCurrent and drawableSize hooks");
}

void WindowContext::MakeCurrent() {
    hooks_.makeCurrent();
}

void WindowContext::SwapBuffers() {
    if (hooks_.swapBuffers)
        hooks_.swapBuffers();
}

}  // namespace engine
