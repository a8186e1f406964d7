/*
 * Asks a colour function for every pixel of a picture and returns the result as PNG bytes in
 * memory.
 */
#include "contentgen/Picture.h"

#include <stdexcept>
#include <vector>

// Our own private copy of the writer, so it never meets the renderer's in one program.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace contentgen {
namespace {

// Appends rather than assigns, so the encoder may deliver its output in several pieces.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

// The function is sampled at pixel centres, row by row from the top: a picture 4 wide asks for x =
// 0.5, 1.5, 2.5 and 3.5. The row stride of width * 4 relies on Rgba being four packed bytes.
std::string PngBytes(int width, int height, const std::function<Rgba(float x, float y)>& pixel) {
    std::vector<Rgba> pixels;
    pixels.reserve(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixel(x + 0.5f, y + 0.5f));
    std::string bytes;
    if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, pixels.data(), width * 4))
        throw std::runtime_error("cannot encode a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " picture");
    return bytes;
}

}  // namespace contentgen
