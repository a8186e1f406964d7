/*
 * Turns an animation clip's JSON text into its sealed binary form. The text is parsed and checked
 * first, then the root and bone keys go into a payload, and a separate header takes the flags, the
 * length and the counts that describe it. Bad input ends in BinaryWriter's Fail, and the code
 * after each check relies on that call not returning.
 */
#include "contentgen/ClipBinary.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "contentgen/BinaryWriter.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace contentgen {
namespace {

constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kLooping = 1, kHasLength = 2;

// Checks before indexing because operator[] on a const nlohmann object is undefined for a missing
// key. The result refers into the caller's JSON, so that JSON has to outlive it.
const nlohmann::json& Member(BinaryWriter& out, const nlohmann::json& key, const char* name) {
    if (!key.is_object() || !key.contains(name))
        out.Fail(std::string("a key has no \"") + name + "\"");
    return key[name];
}

engine::Vector3 Vector(BinaryWriter& out, const nlohmann::json& list) {
    if (!list.is_array() || list.size() != 3 || !list[0].is_number() || !list[1].is_number() ||
        !list[2].is_number())
        out.Fail("a vector is not 3 numbers");
    return {list[0].get<float>(), list[1].get<float>(), list[2].get<float>()};
}

// A bone key's rotation as the text loader hands it to the clip: a given rotation normalised once
// (the clip normalises it again), Euler angles turned into a rotation.
engine::Quaternion Rotation(BinaryWriter& out, const nlohmann::json& key) {
    // When a key holds both forms, "rotation" wins and "euler" is not read.
    if (key.is_object() && key.contains("rotation")) {
        const nlohmann::json& q = key["rotation"];
        if (!q.is_array() || q.size() != 4)
            out.Fail("a rotation is not 4 numbers");
        for (const nlohmann::json& number : q)
            if (!number.is_number())
                out.Fail("a rotation is not 4 numbers");
        engine::Quaternion rotation(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(),
                                    q[3].get<float>());
        // The dot product is the squared length, so this rejects lengths below about 1e-6 before
        // normalized() would divide by them. A rotation of (0, 0, 0, 2) passes and becomes (0, 0,
        // 0, 1).
        if (engine::Quaternion::Dot(rotation, rotation) < 1e-12f)
            out.Fail("a rotation of zero length");
        return rotation.normalized();
    }
    return engine::Quaternion::Euler(Vector(out, Member(out, key, "euler")));
}

void RootKeys(BinaryWriter& out, const nlohmann::json& keys) {
    for (const nlohmann::json& key : keys) {
        out.F32(Member(out, key, "time"));
        engine::Vector3 position = Vector(out, Member(out, key, "position"));
        out.F32(position.x);
        out.F32(position.y);
        out.F32(position.z);
    }
}

// The key count sits in front of each bone's own keys, whereas the counts of root keys and of
// bones go into the header.
void BoneKeys(BinaryWriter& out, const std::string& bone, const nlohmann::json& keys) {
    if (!keys.is_array())
        out.Fail("the keys of " + bone + " are not an array");
    out.Text(bone);
    out.Count(keys.size());
    for (const nlohmann::json& key : keys) {
        out.F32(Member(out, key, "time"));
        engine::Quaternion rotation = Rotation(out, key);
        for (float value : {rotation.x, rotation.y, rotation.z, rotation.w})
            out.F32(value);
    }
}

}  // namespace

std::string ClipBinaryFromText(const std::string& text, const std::string& name) {
    BinaryWriter payload(name);
    const nlohmann::json json = payload.Parse(text);
    if (!json.is_object())
        payload.Fail("a clip is a JSON object");
    for (auto& [key, value] : json.items())
        if (key != "length" && key != "loop" && key != "root" && key != "bones")
            payload.Fail("unknown field \"" + key + "\"");
    const nlohmann::json root = json.value("root", nlohmann::json::array());
    const nlohmann::json bones = json.value("bones", nlohmann::json::object());
    if (!root.is_array() || !bones.is_object())
        payload.Fail("\"root\" is not an array or \"bones\" not an object");
    RootKeys(payload, root);
    // nlohmann's default object iterates in sorted name order, so the bones' order in the text
    // does not change the binary.
    for (auto& [bone, keys] : bones.items())
        BoneKeys(payload, bone, keys);

    BinaryWriter header(name);
    bool looping = json.contains("loop") && json["loop"].is_boolean() && json["loop"].get<bool>();
    // A looping clip with a length gives 1 | 2 = 3. Without a length the header still holds a 0 in
    // that place, and the clear flag tells it from a real length of 0. A "loop" that is not a
    // boolean counts as false.
    header.U32((looping ? kLooping : 0) | (json.contains("length") ? kHasLength : 0));
    header.F32(json.contains("length") ? json["length"] : nlohmann::json(0));
    header.Count(root.size());
    header.Count(bones.size());
    return BinaryWriter::Sealed("SSAC", kVersion, header, payload);
}

}  // namespace contentgen
