/*
 * Holds a texture's pixels in main memory as one row-major array, bottom row first, and fills it
 * from image files. LoadImageFile is the way in for files: it uses a result started earlier by
 * DecodeAhead if there is one, and otherwise decodes on the calling thread. Both routes run
 * DecodeImageFile, so they give the same pixels and the same errors. The mutex guards the map of
 * pending results that the two share, and is not held while an image decodes.
 */
#include "engine/render/Texture2D.h"
#include "engine/runtime/Files.h"

#include <stb_image.h>

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"

namespace engine {

Texture2D::Texture2D(int width, int height, Color32 fill) : width_(width), height_(height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Texture2D size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    // Both sides are widened before multiplying, so a large texture's pixel count does not
    // overflow int.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

namespace {

// An image file's pixels, rows from the bottom up.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Touches no shared state, so it can run on the worker as well as on the loading thread. An
// unreadable file and an undecodable one both end in a ResourceError.
DecodedImage DecodeImageFile(const std::filesystem::path& file) {
    try {
        files::CheckReadable(file);
    } catch (const std::exception& error) {
        throw ResourceError(std::string("texture ") + error.what());
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!data)
        throw ResourceError("texture " + file.string() + ": cannot read image (" + stbi_failure_reason() +
                            ")");
    DecodedImage image{width, height, std::vector<Color32>(static_cast<size_t>(width) * height)};
    // Image files list rows from the top; ours run from the bottom.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In a 4 by 3 image, our pixel (1, 0) comes from file row 2: (2 * 4 + 1) * 4 = byte
            // 36.
            const stbi_uc* p = data + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            image.pixels[static_cast<size_t>(y) * width + x] = Color32(p[0], p[1], p[2], p[3]);
        }
    stbi_image_free(data);
    return image;
}

// Files being decoded ahead (Texture2D::DecodeAhead), by their normal path; a load takes its
// file's entry out.
std::mutex aheadMutex;
std::map<std::filesystem::path, std::shared_future<DecodedImage>> decodedAhead;

// Hands over the future without waiting for it, so the lock is held briefly. Since the entry is
// removed, a second load of the same file decodes it again unless DecodeAhead is called anew.
std::optional<std::shared_future<DecodedImage>> TakeDecodedAhead(const std::filesystem::path& file) {
    std::lock_guard lock(aheadMutex);
    auto found = decodedAhead.find(file.lexically_normal());
    if (found == decodedAhead.end())
        return std::nullopt;
    // Moved out before the erase, which destroys the entry that found points to.
    std::shared_future<DecodedImage> decoding = std::move(found->second);
    decodedAhead.erase(found);
    return decoding;
}

}  // namespace

void Texture2D::DecodeAhead(const std::vector<std::filesystem::path>& files) {
#ifdef __EMSCRIPTEN__
    (void)files;  // (the browser build has no threads to spare: each image decodes at its load)
#else
    std::vector<std::pair<std::filesystem::path, std::promise<DecodedImage>>> work;
    {
        std::lock_guard lock(aheadMutex);
        for (const std::filesystem::path& file : files) {
            // Normalising is purely textual: "a/./b.png" and "a/b.png" share one key, but links
            // are not resolved. TakeDecodedAhead must build its key the same way.
            std::filesystem::path key = file.lexically_normal();
            // Skips files already pending as well as duplicates within this list.
            if (decodedAhead.count(key))
                continue;
            std::promise<DecodedImage> promise;
            // Registered before the worker starts, so a load that comes early finds the future and
            // waits instead of decoding the file twice.
            decodedAhead.emplace(key, promise.get_future().share());
            work.emplace_back(key, std::move(promise));
        }
    }
    if (work.empty())
        return;
    // Detached: each result reaches its load through the promise; a process that ends first
    // drops them with it.
    std::thread([work = std::move(work)]() mutable {
        // One thread works through the list in order, so a load may also wait for the files ahead
        // of its own.
        for (auto& [file, promise] : work) {
            try {
                promise.set_value(DecodeImageFile(file));
            } catch (...) {
                // An exception leaving a thread would end the process. Stored here, it is rethrown
                // by get() in the load that asks for this file.
                promise.set_exception(std::current_exception());
            }
        }
    }).detach();
#endif
}

std::shared_ptr<Texture2D> Texture2D::LoadImageFile(const std::filesystem::path& file) {
    std::optional<std::shared_future<DecodedImage>> ahead = TakeDecodedAhead(file);
    // get() blocks until the worker is done, and yields a reference to the shared result, which is
    // copied into image.
    DecodedImage image = ahead ? ahead->get() : DecodeImageFile(file);
    auto texture = std::make_shared<Texture2D>(image.width, image.height);
    texture->SetPixels(std::move(image.pixels));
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

// The count must match exactly, because GetPixel and SetPixel check coordinates against the width
// and height, not against the array. Taking the vector by value lets a caller move it in without
// copying pixels.
void Texture2D::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D::SetPixels: " + std::to_string(pixels.size()) +
                                    " pixels for a " + std::to_string(width_) + "x" +
                                    std::to_string(height_) + " texture");
    pixels_ = std::move(pixels);
}

}  // namespace engine
