#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

// A graphics set-up that cannot be made: no display, no GL 3.3 core, a shader that fails.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};
inline bool operator==(PixelSize a, PixelSize b) {
    return a.width == b.width && a.height == b.height;
}

// Whatever owns the OpenGL 3.3 core context the renderer draws with. The renderer never draws
// straight into the window: it renders into its own framebuffers and only copies the finished
// frame to the context's default framebuffer in Present.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;
    virtual void MakeCurrent() = 0;
    // The size of the window's drawable area in pixels (the offscreen context: its nominal size).
    virtual PixelSize drawableSize() const = 0;
    // Whether there is a framebuffer on a display to present to.
    virtual bool hasDisplay() const = 0;
    // The GL name of the framebuffer Present copies into (0 for a window's back buffer).
    virtual unsigned displayFramebuffer() const { return 0; }
    virtual void SwapBuffers() {}
};

// A context made and owned by someone else, typically the platform's window: the window code
// hands in how to make its context current, how big the drawable is and how to swap.
class WindowContext : public GraphicsContext {
public:
    struct Hooks {
        std::function<void()> makeCurrent;
        std::function<PixelSize()> drawableSize;
        std::function<void()> swapBuffers;
        unsigned framebuffer = 0;
    };
    explicit WindowContext(Hooks hooks);

    void MakeCurrent() override;
    PixelSize drawableSize() const override { return hooks_.drawableSize(); }
    bool hasDisplay() const override { return true; }
    unsigned displayFramebuffer() const override { return hooks_.framebuffer; }
    void SwapBuffers() override;

private:
    Hooks hooks_;
};

// An EGL context without any surface on Mesa (the headless and test path). Throws RenderError
// when EGL or a GL 3.3 core context is not available.
class OffscreenContext : public GraphicsContext {
public:
    explicit OffscreenContext(PixelSize size);
    ~OffscreenContext() override;

    void MakeCurrent() override;
    PixelSize drawableSize() const override { return size_; }
    bool hasDisplay() const override { return false; }
    // The offscreen "window" can be resized, as a real one would be.
    void SetSize(PixelSize size) { size_ = size; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    PixelSize size_;
};

}  // namespace engine
