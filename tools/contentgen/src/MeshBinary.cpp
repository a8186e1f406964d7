/*
 * Converts a mesh written as JSON text into one sealed binary string. The text is parsed and its
 * lists checked, then the vertex data goes into a payload writer in a fixed order: vertices,
 * normals, uv, triangle indices, bind poses, bone weights. A second writer takes the counts and
 * flags, and the two are joined at the end.
 */
#include "contentgen/MeshBinary.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "contentgen/BinaryWriter.h"

namespace contentgen {
namespace {

constexpr std::uint32_t kVersion = 1;
// One bit each, so they combine: normals and bone weights without uv give 1 | 4 = 5.
constexpr std::uint32_t kHasNormals = 1, kHasUv = 2, kHasBoneWeights = 4;

// Per vertex the bone indices, then the weights; unused pairs are bone 0 with weight 0.
void BoneWeights(BinaryWriter& out, const nlohmann::json& list) {
    for (const nlohmann::json& pairs : list) {
        if (!pairs.is_array() || pairs.empty() || pairs.size() > 4)
            out.Fail("a bone weight entry is not 1 to 4 pairs");
        for (const nlohmann::json& pair : pairs)
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer())
                out.Fail("a bone weight pair is not [bone index, weight]");
        // Every vertex fills four slots, whatever its pair count: [[3, 0.75], [5, 0.25]] is
        // written as 3, 5, 0, 0 and then 0.75, 0.25, 0, 0.
        for (std::size_t k = 0; k < 4; ++k)
            out.I32(k < pairs.size() ? pairs[k][0].get<std::int64_t>() : 0);
        for (std::size_t k = 0; k < 4; ++k)
            out.F32(k < pairs.size() ? pairs[k][1] : nlohmann::json(0));
    }
}

}  // namespace

std::string MeshBinaryFromText(const std::string& text, const std::string& name) {
    BinaryWriter payload(name);
    const nlohmann::json json = payload.Parse(text);
    if (!json.is_object() || !json.contains("vertices") || !json.contains("triangles"))
        payload.Fail("it has no \"vertices\" and \"triangles\"");
    // Stands in for each absent optional list. It is a named local because the references below
    // may point to it until the function ends.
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
    // An empty list means the mesh lacks that data; otherwise its entries pair with the vertices
    // by position.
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
    BoneWeights(payload, weights);

    BinaryWriter header(name);
    header.Count(vertices.size());
    // Counts indices, not triangles: two triangles count as 6.
    header.Count(triangles.size());
    header.Count(bindposes.size());
    // A missing list and an empty one both leave their bit clear.
    header.U32((normals.empty() ? 0 : kHasNormals) | (uv.empty() ? 0 : kHasUv) |
               (weights.empty() ? 0 : kHasBoneWeights));
    return BinaryWriter::Sealed("SSMB", kVersion, header, payload);
}

}  // namespace contentgen
