/*
 * Keeps the requested resolution apart from the window's physical size. Zero means nothing was
 * requested, and the getters then report the physical size. After SetResolution, window resizes
 * are still stored but do not show through until Reset clears the request.
 */
#include "engine/render/Screen.h"

#include <stdexcept>
#include <string>

namespace engine {

int Screen::width() {
    return width_ > 0 ? width_ : physicalWidth_;
}
int Screen::height() {
    return height_ > 0 ? height_ : physicalHeight_;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen::SetResolution: size must be positive, got " +
                                    std::to_string(width) + "x" + std::to_string(height));
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
}

void Screen::SetPhysicalSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;  // a minimised window keeps the last size
    physicalWidth_ = width;
    physicalHeight_ = height;
}

void Screen::Reset() {
    width_ = height_ = 0;
    fullScreen_ = true;
}

}  // namespace engine
