#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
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
    resolutionScaleX_ = static_cast<float>(width) / static_cast<float>(physicalWidth_);
    resolutionScaleY_ = static_cast<float>(height) / static_cast<float>(physicalHeight_);
}

void Screen::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;  // a minimised window keeps the last size
    SetPhysicalSize(width, height);
    if (width_ <= 0 || height_ <= 0)
        return;  // no resolution chosen: the window's own size is the resolution
    // Rounded to the nearest pixel: the scale came from whole pixels, so resizing back and forth
    // returns to the same resolution.
    width_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * resolutionScaleX_)));
    height_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * resolutionScaleY_)));
}

void Screen::SetPhysicalSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;  // a minimised window keeps the last size
    physicalWidth_ = width;
    physicalHeight_ = height;
}

void Screen::Reset() {
    width_ = height_ = 0;
    resolutionScaleX_ = resolutionScaleY_ = 1.0f;
    fullScreen_ = true;
}

}  // namespace engine
