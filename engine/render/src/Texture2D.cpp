#include "engine/render/Texture2D.h"
#include "engine/runtime/Files.h"

#include <stb_image.h>

#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture2D size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

std::shared_ptr<Texture2D> Texture2D::LoadImageFile(const std::filesystem::path& file) {
    try {
        files::CheckReadable(file);
    } catch (const std::exception& error) {
        throw ResourceError(std::string("texture ") + error.what());
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data)
        throw ResourceError("texture " + file.string() + ": cannot read image (" + stbi_failure_reason() +
                            ")");
    auto texture = std::make_shared<Texture2D>(width, height);
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Image files list rows from the top; ours run from the bottom.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            pixels[static_cast<size_t>(y) * width + x] = Color32(p[0], p[1], p[2], p[3]);
        }
    stbi_image_free(data);
    texture->SetPixels(std::move(pixels));
    return texture;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D::GetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside " + std::to_string(width_) + "x" + std::to_string(height_));
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D::SetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside " + std::to_string(width_) + "x" + std::to_string(height_));
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Texture2D::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D::SetPixels: " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " texture");
    pixels_ = std::move(pixels);
}

}  // namespace engine
