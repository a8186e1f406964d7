#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace contentgen {

// An RGBA picture drawn by a function of the pixel centre (x, y from the top-left, in pixels),
// encoded as PNG bytes. The same function always gives the same bytes.
struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};
std::string PngBytes(int width, int height, const std::function<Rgba(float x, float y)>& pixel);

}  // namespace contentgen
