#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

// What the compact binary forms of built content (meshes, clips) have in common: little-endian
// 32-bit words throughout, a header of fixed size that ends in a 64-bit checksum of the payload
// after it, and a payload of whole words. The checksum is FNV-1a (64 bits) over those words.
namespace binary_content {

std::uint64_t Checksum(std::string_view payload);

// Reads a file front to back; every read is checked against what is left, and every problem is a
// ContentError "<file>: broken binary <kind>: <problem>".
class Cursor {
public:
    Cursor(std::string_view bytes, std::string file, std::string kind)
        : bytes_(bytes), file_(std::move(file)), kind_(std::move(kind)) {}

    [[noreturn]] void Fail(const std::string& problem) const;

    // The magic, the version and the checksum of a header of headerSize bytes whose last 8 are
    // the checksum; leaves the cursor after the version.
    void ReadHeaderStart(const char (&magic)[5], std::uint32_t version, std::size_t headerSize);
    // Checks the checksum at the end of the header; call once the rest of the header is read.
    void CheckChecksum();

    std::uint32_t U32() {
        std::uint32_t value = 0;
        Words(&value, 1);
        return value;
    }
    float F32() {
        float value = 0;
        Words(&value, 1);
        return value;
    }
    std::uint64_t U64() {
        std::uint32_t low = U32();
        return static_cast<std::uint64_t>(U32()) << 32 | low;
    }
    // A length-prefixed text, padded to whole words.
    std::string Text(std::size_t maxLength);
    // `count` 32-bit words (floats or ints) into `out`, turned to this machine's byte order.
    template <typename T>
    void Words(T* out, std::size_t count) {
        static_assert(sizeof(T) == 4);
        if (count > (bytes_.size() - offset_) / 4)
            Fail("the file ends at byte " + std::to_string(bytes_.size()) + " inside its data");
        // An empty array's storage may be null, which memcpy must not be given even for no bytes.
        if (count == 0)
            return;
        std::memcpy(out, bytes_.data() + offset_, count * 4);
        if constexpr (std::endian::native == std::endian::big)
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t word;
                std::memcpy(&word, &out[i], 4);
                word = __builtin_bswap32(word);
                std::memcpy(&out[i], &word, 4);
            }
        offset_ += count * 4;
    }
    std::size_t offset() const { return offset_; }
    std::size_t size() const { return bytes_.size(); }
    bool atEnd() const { return offset_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::string file_;
    std::string kind_;
    std::size_t offset_ = 0;
    std::size_t headerSize_ = 0;
};

// A resource from its binary form `file`, read by readBinary(bytes, content name). When that throws a
// ContentError and the text form (path + textExtension) exists, readText(text file) reads it
// instead and a warning names both: a broken binary costs only time. Without the text, the
// binary's problem is the error.
std::shared_ptr<Asset> LoadBinaryElseText(
    const std::filesystem::path& file, const std::string& path, const std::string& textExtension,
    const std::function<std::shared_ptr<Asset>(std::string_view, const std::string&)>& readBinary,
    const std::function<std::shared_ptr<Asset>(const std::filesystem::path&)>& readText);

}  // namespace binary_content
}  // namespace engine
