#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace engine {

// The compact form of a built animation clip, written by the content generator beside its
// ".anim.json" as ".animbin"; it holds exactly what the text holds. Little-endian 32-bit words:
//   header (32 bytes): "SSAC", u32 version (1), u32 flags (1 looping, 2 length given), f32 length,
//                      u32 root key count, u32 bone count, u64 checksum of the payload
//   payload: root keys (f32 time, 3 f32 position each); then per bone its name (u32 byte count, the
//            bytes, zeros to a whole word), u32 key count and the keys (f32 time, 4 f32 rotation
//            x, y, z, w each, as the clip's setter takes them)
// The file ends with the last bone; the checksum is binary_content::Checksum.
namespace clip_binary {
inline constexpr char kMagic[5] = "SSAC";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::uint32_t kLooping = 1;
inline constexpr std::uint32_t kHasLength = 2;
}  // namespace clip_binary

// The clip in `bytes`; a ContentError naming `file` and what is wrong for anything else than a
// whole, unchanged file of this version holding a clip the text form would also accept.
std::shared_ptr<AnimationClip> ReadClipBinary(std::string_view bytes, const std::string& file);

}  // namespace engine
