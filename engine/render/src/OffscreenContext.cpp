/*
 * Creates an OpenGL 3.3 core context through EGL on Mesa's surfaceless platform, so rendering
 * works without a window or display server. The constructor runs a fixed chain in which each step
 * needs the one before: open and initialise the display, bind the OpenGL API, choose a config,
 * create the context, make it current. A step that fails throws RenderError with the EGL error
 * code. No surface is ever attached, so drawing has to go to framebuffer objects.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/render/GraphicsContext.h"

namespace engine {
namespace {

// eglGetError returns the last error and resets it, so this must run before any other EGL call. A
// call that succeeds but finds nothing gives 0x3000, which is EGL_SUCCESS.
std::string EglErrorText(const char* what) {
    return std::string("offscreen GL context: ") + what + " failed (EGL error 0x" + [] {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04x", static_cast<unsigned>(eglGetError()));
        return std::string(buffer);
    }() + ")";
}

EGLDisplay OpenSurfacelessDisplay() {
    // Mesa's surfaceless platform needs no display server; plain eglGetDisplay would try X11.
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        throw RenderError(EglErrorText("eglGetPlatformDisplayEXT(surfaceless)"));
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        throw RenderError(EglErrorText("eglInitialize"));
    return display;
}

EGLConfig ChooseConfig(EGLDisplay display) {
    // The sizes are minimums, not exact matches. The surface type is spelled out because EGL
    // otherwise asks for window support by default.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also returns true when nothing matches, so the count has to be tested as
    // well.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
        throw RenderError(EglErrorText("eglChooseConfig(RGBA8, depth 24, OpenGL)"));
    return config;
}

}  // namespace

OffscreenContext::OffscreenContext(PixelSize size) : size_(size) {
    EGLDisplay display = OpenSurfacelessDisplay();
    display_ = display;
    // eglCreateContext creates a context for the API bound to this thread, and that starts as
    // OpenGL ES, so OpenGL must be bound first.
    if (!eglBindAPI(EGL_OPENGL_API))
        throw RenderError(EglErrorText("eglBindAPI(OpenGL)"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, ChooseConfig(display), EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        throw RenderError(EglErrorText("eglCreateContext(OpenGL 3.3 core)"));
    context_ = context;
    MakeCurrent();
}

OffscreenContext::~OffscreenContext() {
    auto display = static_cast<EGLDisplay>(display_);
    // EGL only marks a context for deletion while it is current; releasing it first lets
    // eglDestroyContext free it at once.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_)
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    // The display stays initialised: EGL displays are per process and another context may use it.
}

void OffscreenContext::MakeCurrent() {
    // Binding without a draw or read surface leaves the default framebuffer unusable. The binding
    // belongs to the calling thread.
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(context_)))
        throw RenderError(EglErrorText("eglMakeCurrent"));
}

}  // namespace engine
