#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The compact form of a built mesh, written by the content generator beside its ".mesh.json" as
// ".meshbin" and read in a fraction of the text's time. It holds exactly what the text holds.
// Little-endian throughout:
//   header (32 bytes): "SSMB", u32 version (1), u32 vertexCount, u32 indexCount, u32 bindposeCount,
//                      u32 flags (1 normals, 2 uv, 4 bone weights), u64 checksum of the payload
//   payload: vertices (3 f32 each); normals (3 f32 each) if flagged; uv (2 f32 each) if flagged;
//            triangles (i32 each); bind poses (16 f32 each, column by column); bone weights if
//            flagged (per vertex 4 i32 bone indices, then 4 f32 weights; unused pairs are 0, 0)
// The file is exactly header plus payload long; the checksum is binary_content::Checksum.
namespace mesh_binary {
inline constexpr char kMagic[5] = "SSMB";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kChecksumOffset = 24;
inline constexpr std::uint32_t kHasNormals = 1;
inline constexpr std::uint32_t kHasUv = 2;
inline constexpr std::uint32_t kHasBoneWeights = 4;
inline constexpr std::uint32_t kKnownFlags = kHasNormals | kHasUv | kHasBoneWeights;
}  // namespace mesh_binary

// The mesh in `bytes`; a ContentError naming `file` and what is wrong for anything else than a
// whole, unchanged file of this version holding a mesh the text form would also accept.
std::shared_ptr<Mesh> ReadMeshBinary(std::string_view bytes, const std::string& file);

}  // namespace engine
