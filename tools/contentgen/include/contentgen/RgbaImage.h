#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// A small picture drawn by the generator, pixel by pixel, and written as PNG.
class RgbaImage {
public:
    RgbaImage(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Straight (not premultiplied) colour bytes; rows from the top.
    void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    std::uint8_t alpha(int x, int y) const { return pixels_[Index(x, y) + 3]; }

    // The PNG file bytes; the same picture always gives the same bytes.
    std::string Png() const;

private:
    size_t Index(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace contentgen
