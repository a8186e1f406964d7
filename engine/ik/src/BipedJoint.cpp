/*
 * Turns joints, limbs, effectors and bend bones into the readable names used in error messages.
 * Three of the functions look the name up in a constant table by the value's Index, while a bend
 * bone borrows the name of its joint, so that name is spelled in one place.
 */
#include "engine/ik/BipedJoint.h"

#include "engine/ik/IkBend.h"
#include "engine/ik/IkEffector.h"

namespace engine {

std::string_view BipedJointName(BipedJoint joint) {
    // The order must match Index(joint): two swapped entries would still compile and name the
    // wrong joint.
    static constexpr std::string_view names[kBipedJointCount] = {
        "pelvis",         "spine",           "chest",          "upper chest",  "neck",
        "head",           "left clavicle",   "left upper arm", "left forearm", "left hand",
        "right clavicle", "right upper arm", "right forearm",  "right hand",   "left thigh",
        "left calf",      "left foot",       "right thigh",    "right calf",   "right foot"};
    return names[Index(joint)];
}

std::string_view BipedLimbName(BipedLimb limb) {
    static constexpr std::string_view names[kBipedLimbCount] = {"left arm", "right arm", "left leg",
                                                                "right leg"};
    return names[Index(limb)];
}

std::string_view BipedEffectorName(BipedEffector effector) {
    static constexpr std::string_view names[kBipedEffectorCount] = {
        "body",      "left hand",  "right hand", "left shoulder", "right shoulder",
        "left foot", "right foot", "left thigh", "right thigh",   "head"};
    return names[Index(effector)];
}

std::string_view BipedBendBoneName(BipedBendBone bone) {
    return BipedJointName(BendJoint(bone));
}

}  // namespace engine
