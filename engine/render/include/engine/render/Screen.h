#pragma once

namespace engine {

// The screen as the game sees it. The window reports its physical size; the game may pick a
// lower rendering resolution with SetResolution, which the renderer then scales up to the
// window. Until it does, the resolution is the window's. When the window is resized, a chosen
// resolution keeps its scale of the window, so the rendering follows the new size.
class Screen {
public:
    static int width();
    static int height();
    static float dpi() { return dpi_; }
    static bool fullScreen() { return fullScreen_; }
    static void SetResolution(int width, int height, bool fullScreen);

    // The window's drawable size in pixels and its density, as the platform reports them.
    static int physicalWidth() { return physicalWidth_; }
    static int physicalHeight() { return physicalHeight_; }
    static void SetPhysicalSize(int width, int height);
    // The window was resized to this drawable size: a chosen resolution keeps its scale of it.
    static void Resize(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }

    // Back to "no resolution chosen" (tests).
    static void Reset();

private:
    static inline int physicalWidth_ = 1080;
    static inline int physicalHeight_ = 1920;
    static inline int width_ = 0;
    static inline int height_ = 0;
    // The chosen resolution over the physical size when it was chosen.
    static inline float resolutionScaleX_ = 1.0f;
    static inline float resolutionScaleY_ = 1.0f;
    static inline float dpi_ = 160.0f;
    static inline bool fullScreen_ = true;
};

}  // namespace engine
