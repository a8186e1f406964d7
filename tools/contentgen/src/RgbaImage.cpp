/*
 * Keeps a picture as one byte array, four bytes to a pixel and transparent black at first, which
 * is filled pixel by pixel and encoded as PNG on request.
 */
#include "contentgen/RgbaImage.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace contentgen {

RgbaImage::RgbaImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("an image needs a positive size");
}

// Replaces all four channels without blending. A position outside the picture throws before
// anything is written.
void RgbaImage::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel outside the image");
    size_t i = Index(x, y);
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
}

std::string RgbaImage::Png() const {
    std::string bytes;
    // The lambda captures nothing, so it can serve as a plain C callback; the string reaches it
    // through the context pointer.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width_, height_, 4, pixels_.data(), width_ * 4))
        throw std::runtime_error("cannot encode a PNG image");
    return bytes;
}

}  // namespace contentgen
