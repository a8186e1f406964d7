#pragma once

// Reading and patching the binary content files in tests: a file's bytes, little-endian words
// written at an offset, and a fresh checksum after a change to the payload, so that what lies
// behind the checksum check is reached too.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/assets/BinaryContent.h"

namespace test_bytes {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void PutU32(std::string& bytes, size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xff);
}

inline void PutF32(std::string& bytes, size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, offset, bits);
}

// Both binary forms keep the payload's 64-bit checksum in the header's last two words.
inline void Reseal(std::string& bytes, size_t headerSize) {
    std::uint64_t sum = engine::binary_content::Checksum(std::string_view(bytes).substr(headerSize));
    PutU32(bytes, headerSize - 8, static_cast<std::uint32_t>(sum));
    PutU32(bytes, headerSize - 4, static_cast<std::uint32_t>(sum >> 32));
}

}  // namespace test_bytes
