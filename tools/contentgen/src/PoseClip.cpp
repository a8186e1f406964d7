/*
 * Samples a pose function at given times and writes the keys as a JSON clip, with one track for
 * the hips' position and a rotation track for each bone that leaves the identity.
 */
#include "contentgen/PoseClip.h"

#include "contentgen/Skeleton.h"

namespace contentgen {

// The first key is at 0 and the last at length: 2 seconds with 5 keys give 0, 0.5, 1, 1.5, 2. The
// count must be at least 2, as count - 1 is the divisor.
std::vector<float> EvenKeyTimes(float length, int count) {
    std::vector<float> times;
    for (int k = 0; k < count; ++k)
        times.push_back(length * k / (count - 1));
    return times;
}

Json PoseClipJson(float length, bool loop, const std::vector<float>& keyTimes,
                  const std::function<SkeletonPose(float time)>& poseAt) {
    const auto& bones = HumanoidBones();
    Json root = Json::array();
    std::vector<Json> boneKeys(bones.size(), Json::array());
    std::vector<engine::Quaternion> previous(bones.size());
    for (size_t k = 0; k < keyTimes.size(); ++k) {
        float time = keyTimes[k];
        SkeletonPose pose = poseAt(time);
        engine::Vector3 hips = pose.hipsPosition;
        root.push_back({{"time", Round(time)}, {"position", {Round(hips.x), Round(hips.y), Round(hips.z)}}});
        for (size_t b = 0; b < bones.size(); ++b) {
            // The pose's rotations must be in the order of HumanoidBones().
            engine::Quaternion q = pose.localRotations[b];
            // Keep neighbouring keys in the same hemisphere, so reading them back never flips.
            if (k > 0 && engine::Quaternion::Dot(q, previous[b]) < 0.0f)
                q = {-q.x, -q.y, -q.z, -q.w};
            // Stores the sign actually written, so each key is compared with its neighbour in the
            // clip.
            previous[b] = q;
            boneKeys[b].push_back(
                {{"time", Round(time)}, {"rotation", {Round(q.x), Round(q.y), Round(q.z), Round(q.w)}}});
        }
    }
    Json keyed = Json::object();
    for (size_t b = 0; b < bones.size(); ++b) {
        bool moves = false;
        // The values are already rounded, so an exact comparison works; a bone whose w rounds to 1
        // in every key gets no track.
        for (const Json& key : boneKeys[b])
            moves |= key["rotation"][3].get<double>() != 1.0;
        if (moves)
            keyed[bones[b].name] = boneKeys[b];
    }
    Json json;
    json["length"] = Round(length);
    json["loop"] = loop;
    json["root"] = root;
    json["bones"] = keyed;
    return json;
}

}  // namespace contentgen
