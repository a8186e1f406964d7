#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

// An RGBA8 image; pixel rows run from the bottom up, so GetPixel(0, 0) is the bottom-left
// corner and texture coordinate (0, 0) samples it.
class Texture2D : public Asset {
public:
    Texture2D(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

    // Throws ResourceError when the file is missing or not an image.
    static std::shared_ptr<Texture2D> LoadImageFile(const std::filesystem::path& file);
    // Starts decoding image files on a thread of its own and returns at once; a later
    // LoadImageFile of one of them takes its pixels from there (or its ResourceError) instead of
    // decoding it again. For a start-up that has other work to do before it loads its images.
    static void DecodeAhead(const std::vector<std::filesystem::path>& files);

    int width() const { return width_; }
    int height() const { return height_; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    const std::vector<Color32>& pixels() const { return pixels_; }
    void SetPixels(std::vector<Color32> pixels);
    // Pixel changes reach the GPU after Apply.
    void Apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
