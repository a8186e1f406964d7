/*
 * Checks and unpacks the start of a binary content file, and falls back to the text form of a
 * resource when the binary one is refused. A Cursor walks the bytes by offset_: ReadHeaderStart
 * has to run before CheckChecksum, which relies on the header size it stored. Problems found go
 * through Fail as a ContentError, the one exception that LoadBinaryElseText answers by reading
 * text.
 */
#include "engine/assets/BinaryContent.h"

#include "engine/assets/ContentFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Log.h"

namespace engine::binary_content {

std::uint64_t Checksum(std::string_view payload) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        // Put together low byte first by shifts, so the sum is the same on any host: bytes 01 02
        // 00 00 give 513.
        std::uint32_t word =
            static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
            static_cast<std::uint32_t>(bytes[i + 2]) << 16 | static_cast<std::uint32_t>(bytes[i + 3]) << 24;
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

void Cursor::Fail(const std::string& problem) const {
    throw ContentError(file_ + ": broken binary " + kind_ + ": " + problem);
}

void Cursor::ReadHeaderStart(const char (&magic)[5], std::uint32_t version, std::size_t headerSize) {
    headerSize_ = headerSize;
    // Checked first, so that the magic and version reads stay inside the bytes.
    if (bytes_.size() < headerSize)
        Fail(std::to_string(bytes_.size()) + " bytes, shorter than the " + std::to_string(headerSize) +
             "-byte header");
    if (std::memcmp(bytes_.data(), magic, 4) != 0)
        Fail(std::string("it does not start with \"") + magic + "\"");
    offset_ = 4;
    if (std::uint32_t found = U32(); found != version)
        Fail("version " + std::to_string(found) + ", this game reads version " + std::to_string(version));
}

void Cursor::CheckChecksum() {
    // The sum fills the last 8 header bytes: with a 24-byte header it is read at 16, which leaves
    // the cursor at the payload.
    offset_ = headerSize_ - 8;
    if (Checksum(bytes_.substr(headerSize_)) != U64())
        Fail("the checksum does not match its data");
}

std::string Cursor::Text(std::size_t maxLength) {
    std::uint32_t length = U32();
    if (length > maxLength)
        Fail("a name of " + std::to_string(length) + " bytes, longer than " + std::to_string(maxLength));
    // Names are padded to whole words: length 5 takes 8 bytes, 8 takes 8, 0 takes none.
    std::size_t padded = (length + 3) / 4 * 4;
    // Compared with what is left, not added to the offset, so a huge length cannot wrap past the
    // check.
    if (padded > bytes_.size() - offset_)
        Fail("the file ends at byte " + std::to_string(bytes_.size()) + " inside a name");
    std::string text(bytes_.substr(offset_, length));
    offset_ += padded;
    return text;
}

std::shared_ptr<Asset> LoadBinaryElseText(
    const std::filesystem::path& file, const std::string& path, const std::string& textExtension,
    const std::function<std::shared_ptr<Asset>(std::string_view, const std::string&)>& readBinary,
    const std::function<std::shared_ptr<Asset>(const std::filesystem::path&)>& readText) {
    auto bytes = files::ReadText(file);
    // Thrown outside the try: a missing binary file does not fall back to text.
    if (!bytes)
        throw ResourceError("missing file " + file.string());
    try {
        return readBinary(*bytes, ContentName(file));
    } catch (const ContentError& error) {
        std::filesystem::path text = Resources::LocateAs(path, textExtension);
        // With no text form to read, the binary file's own error goes on to the caller.
        if (text.empty())
            throw;
        Log::Warning(std::string(error.what()) + "; reading " + ContentName(text) + " instead");
        return readText(text);
    }
}

}  // namespace engine::binary_content
