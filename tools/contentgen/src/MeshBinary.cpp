#include "contentgen/MeshBinary.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace contentgen {
namespace {

constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kHasNormals = 1, kHasUv = 2, kHasBoneWeights = 4;

class MeshBinaryWriter {
public:
    explicit MeshBinaryWriter(const std::string& name) : name_(name) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw std::runtime_error(name_ + ": no binary form: " + problem);
    }

    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            payload_.push_back(static_cast<char>(value >> shift & 0xff));
    }
    void I32(std::int64_t value) {
        if (value < INT32_MIN || value > INT32_MAX)
            Fail("index " + std::to_string(value) + " does not fit 32 bits");
        U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
    }
    // As the engine's text loader reads a number: the parsed double narrowed to a float.
    void F32(const nlohmann::json& number) {
        if (!number.is_number())
            Fail("expected a number, found " + number.dump());
        float value = number.get<float>();
        if (!std::isfinite(value))
            Fail("the number " + number.dump() + " is out of float range");
        std::uint32_t bits;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // Each entry of `list` as `width` numbers.
    void Rows(const nlohmann::json& list, std::size_t width, const char* key) {
        for (const nlohmann::json& row : list) {
            if (!row.is_array() || row.size() != width)
                Fail(std::string("an entry of \"") + key + "\" is not " + std::to_string(width) + " numbers");
            for (const nlohmann::json& number : row)
                F32(number);
        }
    }
    // Per vertex the bone indices, then the weights; unused pairs are bone 0 with weight 0.
    void BoneWeights(const nlohmann::json& list) {
        for (const nlohmann::json& pairs : list) {
            if (!pairs.is_array() || pairs.empty() || pairs.size() > 4)
                Fail("a bone weight entry is not 1 to 4 pairs");
            for (const nlohmann::json& pair : pairs)
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer())
                    Fail("a bone weight pair is not [bone index, weight]");
            for (std::size_t k = 0; k < 4; ++k)
                I32(k < pairs.size() ? pairs[k].at(0).get<std::int64_t>() : 0);
            for (std::size_t k = 0; k < 4; ++k)
                F32(k < pairs.size() ? pairs[k].at(1) : nlohmann::json(0));
        }
    }

    std::string& payload() { return payload_; }

private:
    const std::string& name_;
    std::string payload_;
};

// FNV-1a (64 bits) over the payload's 32-bit little-endian words.
std::uint64_t Checksum(const std::string& payload) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i + 4 <= payload.size(); i += 4) {
        std::uint32_t word = 0;
        for (int b = 3; b >= 0; --b)
            word = word << 8 | static_cast<unsigned char>(payload[i + static_cast<std::size_t>(b)]);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

std::uint32_t Count(std::size_t count, const MeshBinaryWriter& writer) {
    if (count > UINT32_MAX)
        writer.Fail("more than 2^32 entries");
    return static_cast<std::uint32_t>(count);
}

}  // namespace

std::string MeshBinaryFromText(const std::string& text, const std::string& name) {
    MeshBinaryWriter payload(name);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        payload.Fail(error.what());
    }
    if (!json.is_object() || !json.contains("vertices") || !json.contains("triangles"))
        payload.Fail("it has no \"vertices\" and \"triangles\"");
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& vertices = json["vertices"];
    const nlohmann::json& normals = json.contains("normals") ? json["normals"] : empty;
    const nlohmann::json& uv = json.contains("uv") ? json["uv"] : empty;
    const nlohmann::json& triangles = json["triangles"];
    const nlohmann::json& bindposes = json.contains("bindposes") ? json["bindposes"] : empty;
    const nlohmann::json& weights = json.contains("boneWeights") ? json["boneWeights"] : empty;
    for (const nlohmann::json* list : {&vertices, &normals, &uv, &triangles, &bindposes, &weights})
        if (!list->is_array())
            payload.Fail("a list is not an array");
    for (const nlohmann::json* list : {&normals, &uv, &weights})
        if (!list->empty() && list->size() != vertices.size())
            payload.Fail("a per-vertex list does not have one entry per vertex");

    payload.Rows(vertices, 3, "vertices");
    payload.Rows(normals, 3, "normals");
    payload.Rows(uv, 2, "uv");
    for (const nlohmann::json& index : triangles) {
        if (!index.is_number_integer())
            payload.Fail("a triangle index is not an integer");
        payload.I32(index.get<std::int64_t>());
    }
    payload.Rows(bindposes, 16, "bindposes");
    payload.BoneWeights(weights);

    std::uint32_t flags = (normals.empty() ? 0 : kHasNormals) | (uv.empty() ? 0 : kHasUv) |
                          (weights.empty() ? 0 : kHasBoneWeights);
    MeshBinaryWriter header(name);
    header.payload() = "SSMB";
    for (std::uint32_t word : {kVersion, Count(vertices.size(), header), Count(triangles.size(), header),
                               Count(bindposes.size(), header), flags})
        header.U32(word);
    std::uint64_t checksum = Checksum(payload.payload());
    header.U32(static_cast<std::uint32_t>(checksum));
    header.U32(static_cast<std::uint32_t>(checksum >> 32));
    return header.payload() + payload.payload();
}

}  // namespace contentgen
