/*
 * Builds the character the IK tests run on and takes the pose snapshots they compare. A table ties
 * each solver joint to a humanoid bone and its parent; the builder walks it to create the
 * transforms and the bone map, which goes to the animator before the model is activated. Then one
 * target per effector is created and placed on its bone, which needs the animator's bone lookup to
 * work already. Snapshots walk the model's transforms only, so moving targets does not change
 * them.
 */
#include "IkCharacter.h"

#include <functional>

namespace engine::test {
namespace {

using B = HumanBodyBones;

struct BoneEntry {
    const char* name;
    B bone;
    BipedJoint joint;
    // LastBone means no parent bone, so the joint hangs from the model itself. A parent's row must
    // come before those of its children, because the builder looks it up among the bones already
    // made.
    B parent;
};

// Joints in solver order with the humanoid bone each maps to and its parent bone. Like the game's fighter,
// the character has no upper chest: its neck and clavicles hang from the chest.
const BoneEntry kBones[] = {
    {"Hips", B::Hips, BipedJoint::Pelvis, B::LastBone},
    {"Spine", B::Spine, BipedJoint::Spine, B::Hips},
    {"Chest", B::Chest, BipedJoint::Chest, B::Spine},
    {"Neck", B::Neck, BipedJoint::Neck, B::Chest},
    {"Head", B::Head, BipedJoint::Head, B::Neck},
    {"LeftShoulder", B::LeftShoulder, BipedJoint::LeftClavicle, B::Chest},
    {"LeftUpperArm", B::LeftUpperArm, BipedJoint::LeftUpperArm, B::LeftShoulder},
    {"LeftLowerArm", B::LeftLowerArm, BipedJoint::LeftForearm, B::LeftUpperArm},
    {"LeftHand", B::LeftHand, BipedJoint::LeftHand, B::LeftLowerArm},
    {"RightShoulder", B::RightShoulder, BipedJoint::RightClavicle, B::Chest},
    {"RightUpperArm", B::RightUpperArm, BipedJoint::RightUpperArm, B::RightShoulder},
    {"RightLowerArm", B::RightLowerArm, BipedJoint::RightForearm, B::RightUpperArm},
    {"RightHand", B::RightHand, BipedJoint::RightHand, B::RightLowerArm},
    {"LeftUpperLeg", B::LeftUpperLeg, BipedJoint::LeftThigh, B::Hips},
    {"LeftLowerLeg", B::LeftLowerLeg, BipedJoint::LeftCalf, B::LeftUpperLeg},
    {"LeftFoot", B::LeftFoot, BipedJoint::LeftFoot, B::LeftLowerLeg},
    {"RightUpperLeg", B::RightUpperLeg, BipedJoint::RightThigh, B::Hips},
    {"RightLowerLeg", B::RightLowerLeg, BipedJoint::RightCalf, B::RightUpperLeg},
    {"RightFoot", B::RightFoot, BipedJoint::RightFoot, B::RightLowerLeg},
};

Transform* AddObject(Transform* parent, const std::string& name, Scene& scene) {
    GameObject* object = GameObject::Create(name, &scene);
    object->transform()->SetParent(parent, false);
    return object->transform();
}

// Keeps two records of the same bones: an array indexed by bone for finding parents, and the list
// of pairs the animator needs. MakeIkCharacter fills the fields by position, so their order
// matters.
struct Builder {
    Scene& scene;
    Pose pose = MakeTestHumanoid();
    std::vector<HumanBone> map;
    Transform* bones[kHumanBoneCount] = {};

    Transform* Add(B bone, B parent, const std::string& name, Vector3 position, Quaternion rotation,
                   Transform* model) {
        Transform* t =
            AddObject(parent == B::LastBone ? model : bones[static_cast<int>(parent)], name, scene);
        // Placed in world space after parenting, so the joint positions of the test pose can be
        // used directly without being made relative to the parent.
        t->SetPositionAndRotation(position, rotation);
        bones[static_cast<int>(bone)] = t;
        map.push_back({bone, t});
        return t;
    }

    void Build(Transform* model) {
        for (const BoneEntry& entry : kBones) {
            const JointPose& joint = At(pose, entry.joint);
            Add(entry.bone, entry.parent, entry.name, joint.position, joint.rotation, model);
        }
        // Toes are not solver joints and have no entry in the pose, so they are placed from the
        // foot: 0.05 down and 0.15 forward along the world axes. They come after the table because
        // the feet must exist first.
        for (bool left : {true, false}) {
            const JointPose& foot = At(pose, left ? BipedJoint::LeftFoot : BipedJoint::RightFoot);
            Add(left ? B::LeftToes : B::RightToes, left ? B::LeftFoot : B::RightFoot,
                left ? "LeftToes" : "RightToes", foot.position + Vector3(0.0f, -0.05f, 0.15f), foot.rotation,
                model);
        }
    }
};

const char* TargetName(BipedEffector effector) {
    // Indexed by effector, so the order must match the enum, as must the bone list in TargetBone.
    // Tests find targets by these names.
    constexpr const char* names[] = {"Body",     "LeftHand",  "RightHand", "LeftShoulder", "RightShoulder",
                                     "LeftFoot", "RightFoot", "LeftThigh", "RightThigh",   "Head"};
    return names[Index(effector)];
}

}  // namespace

HumanBodyBones TargetBone(BipedEffector effector) {
    // The shoulder and thigh effectors sit on the joints where the limbs begin. The left shoulder
    // therefore maps to LeftUpperArm and not to the bone called LeftShoulder, which is the
    // clavicle.
    constexpr B bones[] = {B::Hips,     B::LeftHand,  B::RightHand,    B::LeftUpperArm,  B::RightUpperArm,
                           B::LeftFoot, B::RightFoot, B::LeftUpperLeg, B::RightUpperLeg, B::Head};
    return bones[Index(effector)];
}

Transform* IkCharacter::Target(const std::string& name) const {
    return root->transform()->Find("Targets/" + name);
}

IkCharacter MakeIkCharacter(Scene& scene) {
    IkCharacter c;
    c.root = GameObject::Create("Character", &scene);
    Transform* model = AddObject(c.root->transform(), "Model", scene);
    Builder builder{scene, MakeTestHumanoid(), {}, {}};
    builder.Build(model);
    // The bone map must be in place before the animator wakes and takes its rest pose.
    model->gameObject()->SetActive(false);
    c.animator = model->gameObject()->AddComponent<Animator>();
    c.animator->bones = builder.map;
    model->gameObject()->SetActive(true);

    // The targets are siblings of the model, so a solve that moves the bones does not carry its
    // own targets along.
    Transform* targets = AddObject(c.root->transform(), "Targets", scene);
    c.ik = c.root->AddComponent<FullBodyBipedIk>();
    for (int i = 0; i < kBipedEffectorCount; ++i) {
        auto effector = static_cast<BipedEffector>(i);
        Transform* target = AddObject(targets, TargetName(effector), scene);
        Transform* bone = c.Bone(TargetBone(effector));
        // Each target starts exactly on its bone, so raising a weight without moving the target
        // asks the limb to stay where it is.
        target->SetPositionAndRotation(bone->position(), bone->rotation());
        c.ik->solver.effector(effector).target = target;
    }
    return c;
}

// Writes seven floats per transform, three of position and four of rotation, parents before
// children. With the model, 19 table bones and 2 toes that makes 22 * 7 = 154 values.
std::vector<float> LocalPose(const IkCharacter& character) {
    std::vector<float> values;
    // A std::function, because the lambda calls itself and a variable declared with auto cannot be
    // used in its own initializer.
    std::function<void(const Transform*)> visit = [&](const Transform* t) {
        Vector3 p = t->localPosition();
        Quaternion q = t->localRotation();
        values.insert(values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        for (int i = 0; i < t->childCount(); ++i)
            visit(t->GetChild(i));
    };
    visit(character.animator->transform());
    return values;
}

}  // namespace engine::test
