/*
 * Computes the enemies' poses as functions of time, for the clips to sample. Each move starts from
 * a stance, shapes the hips, spine and head with eased weights between 0 and 1, then places the
 * hands and feet at target points. That order matters: turning or moving a parent bone afterwards
 * would carry a placed hand or foot off its target. The fist helpers read positions back from a
 * finished pose.
 */
#include "contentgen/EnemyPoses.h"

#include <algorithm>
#include <cmath>

#include "contentgen/Skeleton.h"

namespace contentgen {
namespace {

using engine::Quaternion;
using engine::Vector3;

size_t Index(const char* bone) {
    return static_cast<size_t>(BoneIndex(bone));
}

// Eases from 0 to 1 with no slope at either end, and holds 0 before the range and 1 after it. A
// quarter of the way gives 0.0625 * 2.5 = 0.156. The two ends must differ, or the division is by
// zero.
float Smooth(float from, float to, float time) {
    float t = std::clamp((time - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

const Vector3 kLeftGuard{-0.08f, 1.45f, 0.36f};
const Vector3 kRightGuard{0.10f, 1.47f, 0.22f};
const Vector3 kLeftElbowOut{-0.8f, -1, -0.2f};
const Vector3 kRightElbowOut{0.8f, -1, -0.2f};
const Vector3 kLeftStance{-0.13f, 0.08f, 0.18f};
const Vector3 kRightStance{0.15f, 0.08f, -0.17f};

void PlaceArms(SkeletonPose& pose, Vector3 left, Vector3 right) {
    PlaceLimb(pose, "LeftUpperArm", "LeftLowerArm", "LeftHand", left, kLeftElbowOut);
    PlaceLimb(pose, "RightUpperArm", "RightLowerArm", "RightHand", right, kRightElbowOut);
}

void PlaceLegs(SkeletonPose& pose, Vector3 left, Vector3 right) {
    PlaceLimb(pose, "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", left, {-0.2f, 0, 1});
    PlaceLimb(pose, "RightUpperLeg", "RightLowerLeg", "RightFoot", right, {0.3f, 0, 1});
}

// Runs after PlaceLegs, because a later change to a leg bone would turn the foot with it.
void PlantFeet(SkeletonPose& pose) {
    Orient(pose, Index("LeftFoot"), Quaternion::Euler(0, 12, 0));
    Orient(pose, Index("RightFoot"), Quaternion::Euler(0, 40, 0));
}

}  // namespace

SkeletonPose EnemyMoves::Guard(float breath) {
    SkeletonPose pose = FightingStance(breath);
    pose.localRotations[Index("Head")] = Quaternion::Euler(9 + breath, -16, 0);
    Vector3 lift{0, 0.015f * breath, 0};
    PlaceArms(pose, kLeftGuard + lift, kRightGuard + lift);
    return pose;
}

SkeletonPose EnemyMoves::StepIn(float time) {
    SkeletonPose pose = Guard(0.5f);
    // A time of exactly one cycle wraps to phase 0, so the last key equals the first and the loop
    // closes.
    float phase = std::fmod(time / kStepInLength, 1.0f);
    // Each foot slides back under the body while planted and swings forward in the air, the
    // right half a cycle after the left.
    auto foot = [](Vector3 stance, float p) {
        constexpr float kStride = 0.1f;
        constexpr float kSwing = 0.4f;
        // The foot is planted for the first 0.6 of its cycle, moving from z +0.1 to -0.1 around
        // the stance. At p = 0.8 it is halfway through the swing, back at the stance's z and 0.07
        // up. With the feet half a cycle apart, both are planted for phases 0 to 0.1 and 0.5 to
        // 0.6.
        if (p < 1 - kSwing)
            return stance + Vector3(0, 0, kStride - 2 * kStride * p / (1 - kSwing));
        float swing = (p - (1 - kSwing)) / kSwing;
        float lift = 0.07f * std::sin(swing * engine::Mathf::PI);
        return stance + Vector3(0, lift, -kStride + 2 * kStride * swing);
    };
    float bob = 0.012f * std::abs(std::sin(2 * engine::Mathf::PI * phase));
    pose.hipsPosition.y -= bob;
    PlaceLegs(pose, foot(kLeftStance, phase), foot(kRightStance, std::fmod(phase + 0.5f, 1.0f)));
    PlantFeet(pose);
    return pose;
}

SkeletonPose EnemyMoves::Punch(float time) {
    // Out fast, a moment held, back slower; a small pull-back first.
    float out = Smooth(0.08f, kPunchOut, time) * (1 - Smooth(kPunchHoldEnd, kPunchLength, time));
    // Peaks at 0.08 s, the moment out begins to rise, and is gone by 0.16 s, so the pull-back
    // blends into the strike.
    float wind = Smooth(0.0f, 0.08f, time) * (1 - Smooth(0.08f, 0.16f, time));
    SkeletonPose pose = FightingStance(0.5f);
    pose.hipsPosition.z += 0.08f * out - 0.02f * wind;
    // The yaw rests at 18 degrees, reaches 22 at the full pull-back, and is -12 when out is 1 and
    // wind is 0. The head turns the other way below, making up for part of the torso's turn.
    pose.localRotations[Index("Hips")] = Quaternion::Euler(0, 18 - 30 * out + 4 * wind, 0);
    pose.localRotations[Index("Spine")] = Quaternion::Euler(4 + 4 * out, 6 - 14 * out, 0);
    pose.localRotations[Index("Chest")] = Quaternion::Euler(3 + 3 * out, 6 - 16 * out, 0);
    pose.localRotations[Index("Head")] = Quaternion::Euler(9, -16 + 26 * out, 0);
    Vector3 reach{0.02f, 1.43f, 0.8f};
    Vector3 right = Lerp(kRightGuard + Vector3(0.02f, 0, -0.05f) * wind, reach, out);
    PlaceArms(pose, kLeftGuard + Vector3(0.04f, 0.02f, -0.06f) * out, right);
    PlaceLegs(pose, kLeftStance, kRightStance);
    PlantFeet(pose);
    return pose;
}

SkeletonPose EnemyMoves::Kick(float time) {
    // Two weights split the kick: chamber lifts the knee and out extends the leg. At 0.15 s the
    // foot target is halfway to the chambered point; at 0.5 s both weights are 1 and it is at full
    // reach. The leg starts to lower at 0.7 s, slightly before it has fully folded at 0.75 s.
    float chamber = Smooth(0.0f, 0.3f, time) * (1 - Smooth(0.7f, kKickLength, time));
    float out = Smooth(0.3f, 0.45f, time) * (1 - Smooth(0.55f, 0.75f, time));
    SkeletonPose pose = FightingStance(0.5f);
    pose.hipsPosition.y += 0.03f * chamber;
    pose.hipsPosition.z -= 0.04f * out;
    pose.localRotations[Index("Hips")] = Quaternion::Euler(0, 18 - 14 * chamber, 0);
    pose.localRotations[Index("Spine")] = Quaternion::Euler(5 - 12 * out, 6, 0);
    pose.localRotations[Index("Chest")] = Quaternion::Euler(5 - 8 * out, 6, 0);
    PlaceArms(pose, kLeftGuard + Vector3(-0.05f, -0.05f, 0) * out,
              kRightGuard + Vector3(0.1f, -0.25f, -0.1f) * out);
    Vector3 chambered = Lerp(kRightStance, {0.12f, 0.62f, 0.22f}, chamber);
    Vector3 right = Lerp(chambered, {0.08f, 0.88f, 0.78f}, out);
    PlaceLegs(pose, kLeftStance, right);
    Orient(pose, Index("LeftFoot"), Quaternion::Euler(0, 12 + 20 * chamber, 0));
    // The floor angle applies only while the foot is practically down, which is about the first
    // 0.04 s and the end of the return.
    if (chamber < 0.05f)
        Orient(pose, Index("RightFoot"), Quaternion::Euler(0, 40, 0));
    return pose;
}

// Rises once and stays up, since nothing brings the weight back down. The right arm keeps the
// place Guard gave it; the left is placed again.
SkeletonPose EnemyMoves::ShieldRaise(float time) {
    float up = Smooth(0.0f, kShieldRaiseLength, time);
    SkeletonPose pose = Guard(0.5f);
    pose.localRotations[Index("Head")] = Quaternion::Euler(9 + 6 * up, -16, 0);
    Vector3 raised{-0.04f, 1.66f, 0.36f};
    PlaceLimb(pose, "LeftUpperArm", "LeftLowerArm", "LeftHand", Lerp(kLeftGuard, raised, up),
              Lerp(kLeftElbowOut, {-0.2f, -1, 0.3f}, up));
    PlaceLegs(pose, kLeftStance, kRightStance);
    PlantFeet(pose);
    return pose;
}

Vector3 EnemyMoves::RightFist(const SkeletonPose& pose) {
    BonePlacement hand = PlaceBones(pose)[Index("RightHand")];
    return hand.position + hand.rotation * Vector3(0.06f, 0, 0);
}

std::vector<Vector3> EnemyMoves::PunchFistPath(float step) {
    std::vector<Vector3> path;
    // The small subtraction stops rounding noise from adding a step when step divides the length
    // evenly. For a length of 0.65 and a step of 0.1 this gives 7 steps, and the min below pulls
    // the last sample from 0.7 back to 0.65. The step must be above zero.
    int steps = static_cast<int>(std::ceil(kPunchLength / step - 1e-4f));
    for (int i = 0; i <= steps; ++i)
        path.push_back(RightFist(Punch(std::min(i * step, kPunchLength))));
    return path;
}

}  // namespace contentgen
