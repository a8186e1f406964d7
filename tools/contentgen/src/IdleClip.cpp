// The idle: the fighting stance breathing once every two seconds, looping.
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/IdlePose.h"
#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

constexpr float kLength = 2.0f;
constexpr int kKeyCount = 9;  // the last key repeats the first, so the loop closes exactly

float BreathAt(float time) {
    return 0.5f - 0.5f * std::cos(2.0f * engine::Mathf::PI * time / kLength);
}

}  // namespace

Json IdleClipJson() {
    const auto& bones = HumanoidBones();
    Json root = Json::array();
    std::vector<Json> boneKeys(bones.size(), Json::array());
    std::vector<engine::Quaternion> previous(bones.size());
    for (int k = 0; k < kKeyCount; ++k) {
        float time = kLength * k / (kKeyCount - 1);
        SkeletonPose pose = FightingStance(BreathAt(time));
        engine::Vector3 hips = pose.hipsPosition;
        root.push_back({{"time", Round(time)}, {"position", {Round(hips.x), Round(hips.y), Round(hips.z)}}});
        for (size_t b = 0; b < bones.size(); ++b) {
            engine::Quaternion q = pose.localRotations[b];
            // Keep neighbouring keys in the same hemisphere, so reading them back never flips.
            if (k > 0 && engine::Quaternion::Dot(q, previous[b]) < 0.0f)
                q = {-q.x, -q.y, -q.z, -q.w};
            previous[b] = q;
            boneKeys[b].push_back(
                {{"time", Round(time)}, {"rotation", {Round(q.x), Round(q.y), Round(q.z), Round(q.w)}}});
        }
    }
    Json keyed = Json::object();
    for (size_t b = 0; b < bones.size(); ++b) {
        bool moves = false;
        for (const Json& key : boneKeys[b])
            moves |= key["rotation"][3].get<double>() != 1.0;
        if (moves)
            keyed[bones[b].name] = boneKeys[b];
    }
    Json json;
    json["length"] = Round(kLength);
    json["loop"] = true;
    json["root"] = root;
    json["bones"] = keyed;
    return json;
}

}  // namespace contentgen
