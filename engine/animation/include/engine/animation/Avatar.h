#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/HumanPose.h"
#include "engine/core/Serialization.h"
#include "engine/core/Transform.h"

namespace engine {

// One entry of a skeleton's bone map, as content writes it:
//   {"bone": "LeftHand", "transform": {"ref": "Armature/Hips/.../LeftHand"}}
struct HumanBone {
    HumanBodyBones bone = HumanBodyBones::Hips;
    Ref<Transform> transform;

    static void DescribeFields(RecordFields<HumanBone>& f) {
        f.Field("bone", &HumanBone::bone).Field("transform", &HumanBone::transform);
    }
};

// Builds a bone map from paths below root ("Hips/Spine/Chest"); a path that names nothing is a
// ContentError naming the bone and the path.
std::vector<HumanBone> MapHumanBones(const Transform& root,
                                     const std::vector<std::pair<HumanBodyBones, std::string>>& paths);

// A humanoid skeleton bound to its transforms, with the rest pose taken at binding. Poses are
// applied over the rest pose, so a bone a clip does not key goes back to rest on every sample.
class Avatar {
public:
    // Takes the current local placement of every mapped bone as the rest pose.
    void Bind(const std::vector<HumanBone>& bones);
    bool isBound() const { return bound_; }
    bool isHuman() const { return bone(HumanBodyBones::Hips) != nullptr; }

    Transform* bone(HumanBodyBones id) const;

    void RestorePose() const;
    // The rest pose of every mapped bone, to blend clips that key different bones.
    HumanPose RestPose() const;
    void ApplyPose(const HumanPose& pose) const;

    // Mass-weighted centre of the body segments (pelvis, trunk, head, limbs) in world space;
    // fallback when no segment is mapped.
    Vector3 CenterOfMass(Vector3 fallback) const;
    // World rotation of the rest pose, captured at binding (look-at needs the head's forward).
    Quaternion restWorldRotation(HumanBodyBones id) const { return restWorld_[static_cast<size_t>(id)]; }

private:
    std::array<Ref<Transform>, kHumanBoneCount> bones_;
    std::array<Quaternion, kHumanBoneCount> restLocal_;
    std::array<Quaternion, kHumanBoneCount> restWorld_;
    Vector3 restHipsPosition_;
    bool bound_ = false;
};

}  // namespace engine
