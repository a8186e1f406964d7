/*
 * Assembles a binary file in memory as a run of 32-bit words. Numbers of each kind are checked,
 * turned into a bit pattern and appended through U32, while Text pads its raw bytes, so the
 * buffer's length stays a multiple of four. Sealed then joins a header writer and a payload
 * writer, with the payload's checksum between them. A failed check throws through Fail, leaving
 * what was appended earlier in the buffer.
 */
#include "contentgen/BinaryWriter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace contentgen {
namespace {

// FNV-1a (64 bits) over the payload's 32-bit little-endian words.
std::uint64_t Checksum(const std::string& payload) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        std::uint32_t word = 0;
        // Starts from the highest byte, so bytes 01 02 00 00 give 0x0201 on a host of either byte
        // order.
        for (int b = 3; b >= 0; --b)
            word = word << 8 | static_cast<unsigned char>(payload[i + static_cast<std::size_t>(b)]);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

void BinaryWriter::Fail(const std::string& problem) const {
    throw std::runtime_error(name_ + ": no binary form: " + problem);
}

nlohmann::json BinaryWriter::Parse(const std::string& text) const {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        Fail(error.what());
    }
}

void BinaryWriter::U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<char>(value >> shift & 0xff));
}

void BinaryWriter::I32(std::int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX)
        Fail("the number " + std::to_string(value) + " does not fit 32 bits");
    // Negative values keep their two's complement bits: -1 is written as FF FF FF FF.
    U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

void BinaryWriter::F32(const nlohmann::json& number) {
    if (!number.is_number())
        Fail("expected a number, found " + number.dump());
    // A number such as 1e39 is finite as a double but not as a float, hence the check after
    // narrowing.
    float value = number.get<float>();
    if (!std::isfinite(value))
        Fail("the number " + number.dump() + " is out of float range");
    F32(value);
}

void BinaryWriter::F32(float value) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void BinaryWriter::Count(std::size_t count) {
    if (count > UINT32_MAX)
        Fail("more than 2^32 entries");
    U32(static_cast<std::uint32_t>(count));
}

void BinaryWriter::Text(const std::string& text) {
    Count(text.size());
    bytes_ += text;
    // Five bytes get three zeros; the outer remainder keeps a multiple of four from gaining a
    // needless extra word.
    bytes_.append((4 - text.size() % 4) % 4, '\0');
}

// Writes no count of rows, so a reader needs it from elsewhere.
void BinaryWriter::Rows(const nlohmann::json& list, std::size_t width, const char* key) {
    for (const nlohmann::json& row : list) {
        if (!row.is_array() || row.size() != width)
            Fail(std::string("an entry of \"") + key + "\" is not " + std::to_string(width) + " numbers");
        for (const nlohmann::json& number : row)
            F32(number);
    }
}

std::string BinaryWriter::Sealed(const char (&magic)[5], std::uint32_t version, const BinaryWriter& header,
                                 const BinaryWriter& payload) {
    BinaryWriter file(header.name_);
    // Takes four characters, leaving out the literal's terminating zero.
    file.bytes_.assign(magic, 4);
    file.U32(version);
    file.bytes_ += header.bytes_;
    std::uint64_t checksum = Checksum(payload.bytes_);
    // Low half first, matching the byte order within each word.
    file.U32(static_cast<std::uint32_t>(checksum));
    file.U32(static_cast<std::uint32_t>(checksum >> 32));
    return file.bytes_ + payload.bytes_;
}

}  // namespace contentgen
