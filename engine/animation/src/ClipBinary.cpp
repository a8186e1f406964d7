#include "engine/animation/ClipBinary.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/assets/BinaryContent.h"

namespace engine {
namespace {

using namespace clip_binary;
using binary_content::Cursor;

// Longer than any bone's name; a longer one is a broken file.
constexpr std::size_t kMaxBoneName = 64;

// A count of keys of `words` words each that the rest of the file can hold, so a broken count
// never asks for more memory than the file's size.
std::uint32_t KeyCount(Cursor& cursor, std::size_t words) {
    std::uint32_t count = cursor.U32();
    if (count > (cursor.size() - cursor.offset()) / (4 * words))
        cursor.Fail("the file ends at byte " + std::to_string(cursor.size()) + " inside " +
                    std::to_string(count) + " keys");
    return count;
}

// The setters' complaints (times out of order, a rotation of zero length) as content errors.
template <typename Change>
void Apply(Cursor& cursor, const std::string& what, Change apply) {
    try {
        apply();
    } catch (const std::invalid_argument& error) {
        cursor.Fail(what + ": " + error.what());
    }
}

void ReadRootKeys(Cursor& cursor, AnimationClip& clip, std::uint32_t count) {
    if (count > (cursor.size() - cursor.offset()) / 16)
        cursor.Fail("the file ends at byte " + std::to_string(cursor.size()) + " inside the root keys");
    std::vector<PositionKey> keys(count);
    for (PositionKey& key : keys) {
        key.time = cursor.F32();
        cursor.Words(&key.value.x, 3);
    }
    Apply(cursor, "root", [&] { clip.SetRootPositionKeys(std::move(keys)); });
}

void ReadBone(Cursor& cursor, AnimationClip& clip) {
    std::string name = cursor.Text(kMaxBoneName);
    std::optional<HumanBodyBones> bone = HumanBoneFromName(name);
    if (!bone)
        cursor.Fail("unknown humanoid bone \"" + name + "\"");
    std::vector<RotationKey> keys(KeyCount(cursor, 5));
    for (RotationKey& key : keys) {
        key.time = cursor.F32();
        key.value.x = cursor.F32();
        key.value.y = cursor.F32();
        key.value.z = cursor.F32();
        key.value.w = cursor.F32();
    }
    Apply(cursor, "bones." + name, [&] { clip.SetBoneKeys(*bone, std::move(keys)); });
}

}  // namespace

std::shared_ptr<AnimationClip> ReadClipBinary(std::string_view bytes, const std::string& file) {
    Cursor cursor(bytes, file, "clip");
    cursor.ReadHeaderStart(kMagic, kVersion, kHeaderSize);
    std::uint32_t flags = cursor.U32();
    float length = cursor.F32();
    std::uint32_t rootKeys = cursor.U32();
    std::uint32_t bones = cursor.U32();
    if (flags & ~(kLooping | kHasLength))
        cursor.Fail("unknown flags " + std::to_string(flags));
    cursor.CheckChecksum();

    auto clip = std::make_shared<AnimationClip>();
    clip->SetLooping(flags & kLooping);
    ReadRootKeys(cursor, *clip, rootKeys);
    for (std::uint32_t i = 0; i < bones; ++i)
        ReadBone(cursor, *clip);
    if (!cursor.atEnd())
        cursor.Fail("data after the last bone");
    // A given length wins over the key span the setters grew it to, as in the text form.
    if (flags & kHasLength)
        Apply(cursor, "length", [&] { clip->SetLength(length); });
    return clip;
}

}  // namespace engine
