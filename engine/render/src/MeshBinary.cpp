/*
 * Reads a mesh from its binary form. ReadHeader checks flags, total size and checksum before any
 * list is allocated; ReadMeshBinary then reads the lists in file order and hands them to the Mesh
 * setters. One cursor runs through all of it, so the order of reads is the file format. Errors go
 * through Cursor::Fail, which must not return, as the code after each call assumes the check
 * passed.
 */
#include "engine/render/MeshBinary.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/BinaryContent.h"
#include "engine/core/Serialization.h"

namespace engine {

namespace {

using namespace mesh_binary;
using binary_content::Cursor;

// The lists are read straight into these types, as runs of floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float));
static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));

// The counts size every later read, so they are used only after ReadHeader has matched them with
// the file's size.
struct Header {
    std::uint32_t vertexCount = 0, indexCount = 0, bindposeCount = 0, flags = 0;
};

// The payload's length the header's counts promise, in 32-bit words; 64 bits cannot overflow here.
std::uint64_t PayloadWords(const Header& header) {
    // Positions are required, hence the start at 3 words. With normals and uv a vertex takes 8
    // words, so 4 vertices and 6 indices without bind poses make 4 * 8 + 6 = 38 words, or 152
    // bytes after the header.
    std::uint64_t perVertex = 3;
    if (header.flags & kHasNormals)
        perVertex += 3;
    if (header.flags & kHasUv)
        perVertex += 2;
    // Four bone indices and four weights.
    if (header.flags & kHasBoneWeights)
        perVertex += 8;
    return perVertex * header.vertexCount + header.indexCount + 16ull * header.bindposeCount;
}

Header ReadHeader(Cursor& cursor) {
    cursor.ReadHeaderStart(kMagic, kVersion, kHeaderSize);
    Header header;
    header.vertexCount = cursor.U32();
    header.indexCount = cursor.U32();
    header.bindposeCount = cursor.U32();
    header.flags = cursor.U32();
    // Must precede the size check: PayloadWords ignores flags it does not know, so its result
    // would mean nothing.
    if (header.flags & ~kKnownFlags)
        cursor.Fail(fmt::format("unknown flags {:#x}", header.flags & ~kKnownFlags));
    // The size must match exactly, so both truncated files and trailing bytes fail. This also
    // stops a damaged count from causing a huge allocation later.
    std::uint64_t expected = kHeaderSize + 4 * PayloadWords(header);
    if (expected != cursor.size())
        cursor.Fail(fmt::format("{} bytes, but its counts ({} vertices, {} indices, {} bind poses) make {}",
                                cursor.size(), header.vertexCount, header.indexCount, header.bindposeCount,
                                expected));
    cursor.CheckChecksum();
    return header;
}

// Reads count elements as one run of floats, so T must consist of floats only. The element number
// in an error is the float's position divided by the floats per element: for Vector3, float 7
// belongs to element 2.
template <typename T>
std::vector<T> ReadFloats(Cursor& cursor, std::size_t count, const char* what) {
    std::vector<T> values(count);
    constexpr std::size_t floats = sizeof(T) / sizeof(float);
    cursor.Words(reinterpret_cast<float*>(values.data()), count * floats);
    const float* f = reinterpret_cast<const float*>(values.data());
    for (std::size_t i = 0; i < count * floats; ++i)
        if (!std::isfinite(f[i]))
            cursor.Fail(fmt::format("{} {} is not a finite number", what, i / floats));
    return values;
}

// The same rules as the text form's bone weights: known bones, weights of at least 0 summing to 1.
std::vector<BoneWeight> ReadBoneWeights(Cursor& cursor, std::size_t vertexCount, std::size_t boneCount) {
    std::vector<BoneWeight> weights(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        BoneWeight& weight = weights[v];
        // Each vertex stores its four bone indices together, followed by its four weights.
        cursor.Words(weight.boneIndex.data(), 4);
        cursor.Words(weight.weight.data(), 4);
        float sum = 0.0f;
        for (std::size_t k = 0; k < 4; ++k) {
            // An unused pair is bone 0 with weight 0, whether or not there is a bone 0.
            bool unused = weight.boneIndex[k] == 0 && weight.weight[k] == 0.0f;
            // The test for negative values must come before the cast, which would turn -1 into a
            // huge number.
            if (!unused &&
                (weight.boneIndex[k] < 0 || static_cast<std::size_t>(weight.boneIndex[k]) >= boneCount))
                cursor.Fail(fmt::format("vertex {} names bone {}, with {} bind poses", v, weight.boneIndex[k],
                                        boneCount));
            // NaN compares false with everything, so the test for below zero alone would let it
            // through.
            if (!std::isfinite(weight.weight[k]) || weight.weight[k] < 0.0f)
                cursor.Fail(fmt::format("vertex {} has a negative or non-finite weight", v));
            sum += weight.weight[k];
        }
        // Leaves room for rounding: a sum of 0.9995 passes, 0.99 fails.
        if (std::abs(sum - 1.0f) > 1e-3f)
            cursor.Fail(fmt::format("the weights of vertex {} sum to {}, not 1", v, sum));
    }
    return weights;
}

}  // namespace

// Returns a new mesh. Lists the flags leave out stay empty and take no space in the file.
std::shared_ptr<Mesh> ReadMeshBinary(std::string_view bytes, const std::string& file) {
    Cursor cursor(bytes, file, "mesh");
    Header header = ReadHeader(cursor);
    std::size_t count = header.vertexCount;
    std::vector<Vector3> vertices = ReadFloats<Vector3>(cursor, count, "vertex");
    std::vector<Vector3> normals;
    if (header.flags & kHasNormals)
        normals = ReadFloats<Vector3>(cursor, count, "normal");
    std::vector<Vector2> uv;
    if (header.flags & kHasUv)
        uv = ReadFloats<Vector2>(cursor, count, "uv");
    std::vector<int> triangles(header.indexCount);
    cursor.Words(triangles.data(), triangles.size());
    // Bind poses come before the weights, whose bone numbers are checked against their count.
    std::vector<Matrix4x4> bindposes = ReadFloats<Matrix4x4>(cursor, header.bindposeCount, "bind pose");
    std::vector<BoneWeight> weights;
    if (header.flags & kHasBoneWeights)
        weights = ReadBoneWeights(cursor, count, bindposes.size());

    auto mesh = std::make_shared<Mesh>();
    // Vertices go first because SetTriangles checks its indices against them.
    mesh->SetVertices(std::move(vertices));
    try {
        mesh->SetTriangles(std::move(triangles));
    } catch (const std::invalid_argument& error) {
        // Turns the mesh's own complaint about a bad index into the same kind of error as other
        // damage in the file.
        cursor.Fail(error.what());
    }
    // Needs the triangles in place, as the normals are computed from them.
    if (normals.empty())
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(normals));
    if (!uv.empty())
        mesh->SetUVs(0, std::move(uv));
    mesh->SetBindposes(std::move(bindposes));
    mesh->SetBoneWeights(std::move(weights));
    return mesh;
}

}  // namespace engine
