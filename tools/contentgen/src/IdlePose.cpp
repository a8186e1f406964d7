/*
 * Builds the fighting stance for a given amount of breath and supplies the tools for posing a
 * skeleton. A pose holds the hips' position and one local rotation per bone; PlaceBones turns it
 * into positions and rotations in character space. PlaceLimb and Orient work in that space and
 * write local rotations back, reading the current pose each time. Order therefore matters: the
 * trunk is set first, then the limbs that hang on it, and the feet last.
 */
#include "contentgen/IdlePose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

using engine::Quaternion;
using engine::Vector3;

size_t Index(const std::string& bone) {
    return static_cast<size_t>(BoneIndex(bone));
}

// Where the middle joint of a two-bone limb goes for its end to reach target, bending toward hint.
Vector3 MiddleJoint(Vector3 root, Vector3 target, float upper, float lower, Vector3 hint) {
    Vector3 toTarget = target - root;
    // The lower bound avoids a division by zero when the target sits on the root; the upper one
    // keeps the limb just short of straight when the target is out of reach.
    float distance = std::clamp(toTarget.magnitude(), 1e-3f, upper + lower - 1e-4f);
    Vector3 direction = toTarget.normalized();
    // Taking away the part of the hint along the limb leaves the sideways direction. The hint must
    // not be parallel to the limb, or nothing remains to bend toward.
    Vector3 bend = (hint - direction * Vector3::Dot(hint, direction)).normalized();
    // Law of cosines for the angle at the root. With both bones 0.4 long and the target 0.4 away,
    // the cosine is 0.5 and the sine about 0.866, so the joint lies 0.2 along the line and about
    // 0.35 to the side.
    float cosine = std::clamp((upper * upper + distance * distance - lower * lower) / (2 * upper * distance),
                              -1.0f, 1.0f);
    float sine = std::sqrt(1 - cosine * cosine);
    return root + direction * (upper * cosine) + bend * (upper * sine);
}

// Turns `bone` so that its child's joint lands on `childTarget`, with the least twist.
void Aim(SkeletonPose& pose, size_t bone, size_t child, Vector3 childTarget) {
    std::vector<BonePlacement> placed = PlaceBones(pose);
    int parent = HumanoidBones()[bone].parent;
    Quaternion parentWorld =
        parent < 0 ? Quaternion::identity() : placed[static_cast<size_t>(parent)].rotation;
    Quaternion world = placed[bone].rotation;
    Vector3 current = world * LocalRestPosition(static_cast<int>(child));
    // The turn is found in character space, so it multiplies from the left; the next line takes
    // out the parent's rotation to make it local. Bone lengths do not change, so a child target at
    // another distance is merely pointed at.
    Quaternion turned = Quaternion::FromToRotation(current, childTarget - placed[bone].position) * world;
    pose.localRotations[bone] = (Quaternion::Inverse(parentWorld) * turned).normalized();
}

}  // namespace

// Gives `bone` a world rotation, whatever its parents do.
void Orient(SkeletonPose& pose, size_t bone, Quaternion world) {
    std::vector<BonePlacement> placed = PlaceBones(pose);
    // The bone must have a parent, as the index is used without a check for the root.
    Quaternion parentWorld = placed[static_cast<size_t>(HumanoidBones()[bone].parent)].rotation;
    pose.localRotations[bone] = (Quaternion::Inverse(parentWorld) * world).normalized();
}

void PlaceLimb(SkeletonPose& pose, const std::string& upper, const std::string& middle,
               const std::string& end, Vector3 target, Vector3 hint) {
    size_t u = Index(upper), m = Index(middle), e = Index(end);
    Vector3 root = PlaceBones(pose)[u].position;
    // The segment lengths are the rest offsets of middle and end, so middle must be the child of
    // upper and end the child of middle.
    Vector3 joint = MiddleJoint(root, target, LocalRestPosition(static_cast<int>(m)).magnitude(),
                                LocalRestPosition(static_cast<int>(e)).magnitude(), hint);
    // The upper bone goes first: the second call places the bones afresh and needs the middle
    // joint already in its final position.
    Aim(pose, u, m, joint);
    Aim(pose, m, e, target);
}

std::vector<BonePlacement> PlaceBones(const SkeletonPose& pose) {
    const auto& bones = HumanoidBones();
    std::vector<BonePlacement> placed(bones.size());
    // A single pass is enough because parents come before their children in the list. The pose
    // needs a rotation for every bone.
    for (size_t i = 0; i < bones.size(); ++i) {
        Quaternion local = pose.localRotations[i];
        if (bones[i].parent < 0) {
            placed[i] = {pose.hipsPosition, local};
            continue;
        }
        const BonePlacement& parent = placed[static_cast<size_t>(bones[i].parent)];
        // The position depends on the parent's rotation alone, so turning a bone moves its
        // descendants but not its own joint.
        placed[i] = {parent.position + parent.rotation * LocalRestPosition(static_cast<int>(i)),
                     (parent.rotation * local).normalized()};
    }
    return placed;
}

SkeletonPose FightingStance(float breath) {
    SkeletonPose pose;
    pose.localRotations.assign(HumanoidBones().size(), Quaternion::identity());
    // Breathing in lifts the chest and the guard a little and sinks the hips into the knees.
    pose.hipsPosition = {0.0f, 0.885f - 0.015f * breath, -0.01f};
    // The turns about y add up to roughly 30 degrees at the chest (18 + 6 + 6); neck and head take
    // back 28, so the face looks almost straight ahead.
    pose.localRotations[Index("Hips")] = Quaternion::Euler(0, 18, 0);
    pose.localRotations[Index("Spine")] = Quaternion::Euler(5 - 2 * breath, 6, 0);
    pose.localRotations[Index("Chest")] = Quaternion::Euler(5 - 3 * breath, 6, 0);
    pose.localRotations[Index("Neck")] = Quaternion::Euler(-4, -12, 0);
    pose.localRotations[Index("Head")] = Quaternion::Euler(2 + breath, -16, 0);

    float lift = 0.015f * breath;
    PlaceLimb(pose, "LeftUpperArm", "LeftLowerArm", "LeftHand", {-0.06f, 1.36f + lift, 0.42f},
              {-0.8f, -1, -0.2f});
    PlaceLimb(pose, "RightUpperArm", "RightLowerArm", "RightHand", {0.12f, 1.38f + lift, 0.24f},
              {0.8f, -1, -0.2f});
    // The foot targets do not depend on breath, so the feet stay planted and the knees take up the
    // sinking of the hips.
    PlaceLimb(pose, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", {-0.13f, 0.08f, 0.18f}, {-0.2f, 0, 1});
    PlaceLimb(pose, "RightUpperLeg", "RightLowerLeg", "RightFoot", {0.15f, 0.08f, -0.17f}, {0.3f, 0, 1});
    // Feet flat on the floor, the rear one turned out.
    Orient(pose, Index("LeftFoot"), Quaternion::Euler(0, 12, 0));
    // This has to follow PlaceLimb, because a later change to the leg would carry the foot along
    // and tilt it.
    Orient(pose, Index("RightFoot"), Quaternion::Euler(0, 40, 0));
    return pose;
}

}  // namespace contentgen
