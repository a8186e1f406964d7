#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace contentgen {

// Little-endian 32-bit words for the binary forms of built content (see the engine's
// BinaryContent.h). Problems throw std::runtime_error "<name>: no binary form: <problem>".
class BinaryWriter {
public:
    explicit BinaryWriter(std::string name) : name_(std::move(name)) {}

    [[noreturn]] void Fail(const std::string& problem) const;
    // The content's JSON text parsed; a syntax error fails as any other problem does.
    nlohmann::json Parse(const std::string& text) const;

    void U32(std::uint32_t value);
    // Throws for a value outside 32 bits.
    void I32(std::int64_t value);
    // As the engine's text loaders read a number: the parsed double narrowed to a float, which
    // must be finite.
    void F32(const nlohmann::json& number);
    void F32(float value);
    // A count of entries; throws beyond 32 bits.
    void Count(std::size_t count);
    // Length-prefixed, padded to whole words with zeros.
    void Text(const std::string& text);
    // Each entry of `list` as `width` numbers.
    void Rows(const nlohmann::json& list, std::size_t width, const char* key);

    const std::string& bytes() const { return bytes_; }

    // The whole file: the four-character magic, the version, the other header words, the payload's
    // checksum, then the payload.
    static std::string Sealed(const char (&magic)[5], std::uint32_t version, const BinaryWriter& header,
                              const BinaryWriter& payload);

private:
    std::string name_;
    std::string bytes_;
};

}  // namespace contentgen
