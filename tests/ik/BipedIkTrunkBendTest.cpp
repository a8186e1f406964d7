/*
 * Tests how the solver spreads a far reach over the bones between hips and shoulder, and a head
 * target over the spine and neck. FarReach sets up a hand pulled too far over planted feet, and
 * Stiffened gives a copy with a rigid trunk as the baseline for several of the comparisons.
 * OwnTurn measures each joint against its parent, so a bone merely carried along by the one below
 * it counts as unbent. The remaining tests fix the limits of the bend: stiff bones, reaches that
 * need none, a second hand that must hold, and skeletons lacking some joints.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestHumanoid.h"

namespace engine::test {
namespace {

// Positions are in metres, so this is the slack for a hand or foot that must stay on its target.
constexpr float kMillimetre = 1e-3f;

// Runs from the hips out to the left shoulder. The neck is left out because it leads to the head
// and cannot bring the hand closer.
constexpr BipedBendBone kLeftArmChain[] = {BipedBendBone::Pelvis, BipedBendBone::Spine, BipedBendBone::Chest,
                                           BipedBendBone::UpperChest, BipedBendBone::LeftClavicle};

Vector3 HandOf(const Pose& pose) {
    return At(pose, BipedJoint::LeftHand).position;
}

// The joint set picks the parent, so a skeleton with joints left out must pass its own set here. A
// joint without a parent is measured against the world, which makes the own turn of such a root
// its whole world turn.
Quaternion ParentRotation(const Pose& pose, BipedJoint joint, BipedJointSet joints) {
    int parent = joints.ParentOf(Index(joint));
    return parent < 0 ? Quaternion::identity() : pose[parent].rotation;
}

// How the joint turned against the bone it hangs from, as a turn in the world where the solve left it.
Quaternion OwnTurn(const Pose& animated, const Pose& solved, BipedJoint joint,
                   BipedJointSet joints = BipedJointSet::All()) {
    // The rotation the animation gives the joint relative to its parent; a joint that does not
    // bend keeps it however far its parent turns.
    Quaternion local =
        Quaternion::Inverse(ParentRotation(animated, joint, joints)) * At(animated, joint).rotation;
    Quaternion solvedParent = ParentRotation(solved, joint, joints);
    Quaternion solvedLocal = Quaternion::Inverse(solvedParent) * At(solved, joint).rotation;
    // Solved local times inverse animated local is the change in the parent's frame; wrapping it
    // in the solved parent and its inverse expresses it in world axes. The result takes the unbent
    // joint, solvedParent * local, onto the solved one, so its inverse can undo the bend on world
    // positions.
    return solvedParent * solvedLocal * Quaternion::Inverse(local) * Quaternion::Inverse(solvedParent);
}

// The angle in degrees, without the axis. If a parent turns 20 degrees and its child 30 about the
// same axis in the world, the child's own turn is 10.
float OwnTurnAngle(const Pose& animated, const Pose& solved, BipedJoint joint,
                   BipedJointSet joints = BipedJointSet::All()) {
    return Quaternion::Angle(Quaternion::identity(), OwnTurn(animated, solved, joint, joints));
}

// Both feet planted where the animation has them, as the game holds every undragged limb, and the left hand
// pulled toward `target` at full weight.
BipedIkSolver FarReach(const Pose& animated, Vector3 target, float pull) {
    BipedIkSolver solver = MakeSolver(1.0f);
    for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
        Drive(solver, leg, At(animated, LimbJoints(leg).end).position, 1.0f);
    solver.chain(BipedLimb::LeftArm).pull = pull;
    Drive(solver, BipedLimb::LeftArm, target, 1.0f);
    return solver;
}

// Takes the solver by value, so the caller's copy keeps its supple trunk and the two can be solved
// side by side.
BipedIkSolver Stiffened(BipedIkSolver solver) {
    solver.StiffenTrunk();
    return solver;
}

struct FarTarget {
    const char* name;
    Vector3 target;
};

// Tests pick entries by index: 0 is the sideways reach and 1 the forward and low one, so the order
// matters.
const FarTarget kFarTargets[] = {
    {"far to the left", {-1.5f, 1.25f, 0.4f}},
    {"far forward and low", {-0.5f, 0.8f, 1.6f}},
    {"across the body", {0.9f, 1.3f, 0.8f}},
};

TEST(BipedIkTrunkBend, AnOverReachingHandBendsEveryBoneOfItsChainTowardItWithinItsLimit) {
    const Pose animated = MakeTestHumanoid();
    for (const FarTarget& far : kFarTargets) {
        SCOPED_TRACE(far.name);
        const BipedIkSolver solver = FarReach(animated, far.target, 1.0f);
        const Pose bent = Solve(solver, animated);
        const Pose rigid = Solve(Stiffened(solver), animated);
        for (BipedBendBone bone : kLeftArmChain) {
            SCOPED_TRACE(std::string(BipedBendBoneName(bone)));
            const BipedJoint joint = BendJoint(bone);
            const float angle = OwnTurnAngle(animated, bent, joint);
            // Half a degree rules out rounding noise, so each bone must really take a share; the
            // upper check allows 0.01 degrees of float error over the limit.
            EXPECT_GT(angle, 0.5f);
            EXPECT_LE(angle, solver.bend(bone).maxAngle + 0.01f);
            // Straightening that one bone again would take the shoulder away from the target.
            const Vector3 pivot = At(bent, joint).position;
            const Vector3 shoulder = At(bent, BipedJoint::LeftUpperArm).position;
            // Swings the shoulder back about the bone's own joint by the inverse of its turn,
            // leaving the other bones as solved. If the distance to the target did not grow, that
            // bone would have bent the wrong way or to no use.
            const Vector3 straightened =
                pivot + Quaternion::Inverse(OwnTurn(animated, bent, joint)) * (shoulder - pivot);
            EXPECT_GT(Vector3::Distance(straightened, far.target), Vector3::Distance(shoulder, far.target));
        }
        EXPECT_LT(OwnTurnAngle(animated, bent, BipedJoint::RightClavicle), 0.01f)
            << "the other shoulder rides along";
        // The neck turns back against the bend, so that the head keeps its bearing.
        auto worldTurn = [&](BipedJoint joint) {
            // Compares world rotations, unlike OwnTurnAngle, because bearing is what counts here.
            // If the upper chest turned 25 degrees, the head must have turned less than 15.
            return Quaternion::Angle(At(animated, joint).rotation, At(bent, joint).rotation);
        };
        EXPECT_LT(worldTurn(BipedJoint::Head), worldTurn(BipedJoint::UpperChest) - 10.0f);
        // The bend has to bring the hand more than a centimetre closer than the rigid trunk does.
        EXPECT_LT(Vector3::Distance(HandOf(bent), far.target) + 0.01f,
                  Vector3::Distance(HandOf(rigid), far.target));
        // The bend takes part of the reach, so the hips are dragged less far.
        EXPECT_LT(Vector3::Distance(At(bent, BipedJoint::Pelvis).position,
                                    At(animated, BipedJoint::Pelvis).position),
                  Vector3::Distance(At(rigid, BipedJoint::Pelvis).position,
                                    At(animated, BipedJoint::Pelvis).position));
        for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg}) {
            Vector3 foot = At(animated, LimbJoints(leg).end).position;
            EXPECT_LT(Vector3::Distance(At(bent, LimbJoints(leg).end).position, foot), kMillimetre);
        }
    }
}

TEST(BipedIkTrunkBend, AStiffBoneOrOneWithoutRoomKeepsItsPoseWhileTheOthersBend) {
    const Pose animated = MakeTestHumanoid();
    const Vector3 target = kFarTargets[0].target;
    for (BipedBendBone bone : kLeftArmChain) {
        SCOPED_TRACE(std::string(BipedBendBoneName(bone)));
        // Two separate ways to lock a bone: full stiffness with 30 degrees of room, and no
        // stiffness with no room at all. Either one alone must be enough.
        for (IkBend held : {IkBend{1.0f, 30.0f}, IkBend{0.0f, 0.0f}}) {
            BipedIkSolver solver = FarReach(animated, target, 1.0f);
            solver.bend(bone) = held;
            Pose bent = Solve(solver, animated);
            EXPECT_LT(OwnTurnAngle(animated, bent, BendJoint(bone)), 0.01f);
            // Picks a chain bone other than the held one, so the check on the rest never looks at
            // the locked bone.
            BipedBendBone other = bone == BipedBendBone::Spine ? BipedBendBone::Chest : BipedBendBone::Spine;
            EXPECT_GT(OwnTurnAngle(animated, bent, BendJoint(other)), 0.5f) << BipedBendBoneName(other);
        }
    }
}

// A pull gives up the same part of the reach whatever the trunk: the suppler the bones, the more of it the
// lean gives and the less the hips are dragged, and the hand never ends farther off. (Once the chain yields
// nearly all, suppler bones only share the bend differently.)
TEST(BipedIkTrunkBend, SupplerBonesLeanMoreAndDragTheHipsLess) {
    const Pose animated = MakeTestHumanoid();
    const Vector3 target = kFarTargets[1].target;
    const Vector3 hips = At(animated, BipedJoint::Pelvis).position;
    // Starts huge so that the first pass, at full stiffness, passes and only sets the baseline for
    // the next.
    float previousDrag = 1e9f;
    float previousMiss = 1e9f;
    for (float stiffness : {1.0f, 0.9f, 0.8f, 0.7f}) {
        SCOPED_TRACE(stiffness);
        BipedIkSolver solver = FarReach(animated, target, 0.5f);
        for (IkBend& bend : solver.bends)
            bend = {stiffness, 30.0f};
        Pose solved = Solve(solver, animated);
        float drag = Vector3::Distance(At(solved, BipedJoint::Pelvis).position, hips);
        float miss = Vector3::Distance(HandOf(solved), target);
        // Each step must save more than 2 cm of hip drag. Over the three steps after the first,
        // the rigid trunk must therefore drag the hips more than 6 cm.
        EXPECT_LT(drag, previousDrag - 0.02f);
        // The miss may stay level, so up to a millimetre of growth is accepted as noise.
        EXPECT_LT(miss, previousMiss + kMillimetre);
        previousDrag = drag;
        previousMiss = miss;
    }
}

// Cases where no hand pulls beyond its reach: the trunk must move exactly as a rigid one does.
struct RigidCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; they get the solver
    // and the animated pose as arguments.
    void (*setUp)(BipedIkSolver&, const Pose&);
};

const RigidCase kNothingOverReaches[] = {
    {"body effector moves and turns the hips over planted feet",
     [](BipedIkSolver& s, const Pose& a) {
         s.effector(BipedEffector::Body) = {At(a, BipedJoint::Pelvis).position + Vector3(0.05f, -0.2f, 0.1f),
                                            Quaternion::Euler(10.0f, 35.0f, 0.0f), 1.0f, 1.0f, 0.0f};
         for (BipedLimb leg : {BipedLimb::LeftLeg, BipedLimb::RightLeg})
             Drive(s, leg, At(a, LimbJoints(leg).end).position, 1.0f);
     }},
    {"hands reach targets within reach",
     [](BipedIkSolver& s, const Pose&) {
         Drive(s, BipedLimb::LeftArm, {-0.4f, 1.1f, 0.3f}, 1.0f);
         Drive(s, BipedLimb::RightArm, {0.3f, 1.7f, 0.25f}, 0.6f);
     }},
    {"a hand out of reach without pull",
     [](BipedIkSolver& s, const Pose&) {
         // The target is far out of reach, so zero pull is what must keep the trunk from bending.
         s.chain(BipedLimb::LeftArm).pull = 0.0f;
         Drive(s, BipedLimb::LeftArm, {-1.5f, 1.6f, 0.5f}, 1.0f);
     }},
    {"a foot out of reach drags the hips",
     [](BipedIkSolver& s, const Pose&) {
         // The foot does over-reach and moves the hips, yet only the hands may bend the trunk.
         Drive(s, BipedLimb::RightLeg, {0.3f, -0.6f, 0.5f}, 1.0f);
     }},
    {"shoulder and thigh effectors move their roots",
     [](BipedIkSolver& s, const Pose&) {
         s.effector(BipedEffector::LeftShoulder).position = {-0.2f, 1.55f, 0.1f};
         s.effector(BipedEffector::LeftShoulder).positionWeight = 1.0f;
         s.effector(BipedEffector::RightThigh).position = {0.2f, 1.0f, 0.0f};
         s.effector(BipedEffector::RightThigh).positionWeight = 0.5f;
     }},
};

TEST(BipedIkTrunkBend, WithoutAnOverReachTheTrunkMovesBitForBitAsARigidOne) {
    const Pose animated = MakeTestHumanoid();
    for (const RigidCase& c : kNothingOverReaches) {
        SCOPED_TRACE(c.name);
        BipedIkSolver solver = MakeSolver(1.0f);
        c.setUp(solver, animated);
        Pose bending = Solve(solver, animated);
        Pose rigid = Solve(Stiffened(solver), animated);
        // Comparing bytes instead of distances means that even a last-digit rounding difference,
        // or 0.0 turning into -0.0, fails the test.
        for (int i = 0; i < kBipedJointCount; ++i)
            EXPECT_EQ(0, std::memcmp(&bending[i], &rigid[i], sizeof(JointPose)))
                << BipedJointName(static_cast<BipedJoint>(i));
    }
}

TEST(BipedIkTrunkBend, AHandHoldingItsTargetStillReachesItWhileTheOtherBendsTheTrunk) {
    const Pose animated = MakeTestHumanoid();
    const Vector3 target = kFarTargets[0].target;
    const BipedIkSolver free = FarReach(animated, target, 1.0f);
    // Near the end of its reach, out to the right: a full bend to the left would pull it off.
    BipedIkSolver holding = free;
    const Vector3 hold{0.66f, 1.35f, 0.1f};
    Drive(holding, BipedLimb::RightArm, hold, 1.0f);
    const Pose bentFree = Solve(free, animated);
    const Pose bentHolding = Solve(holding, animated);
    // The holding hand comes first: the trunk gives up bend before this hand leaves its target.
    EXPECT_LT(Vector3::Distance(At(bentHolding, BipedJoint::RightHand).position, hold), kMillimetre);
    const float freeTurn = OwnTurnAngle(animated, bentFree, BipedJoint::Chest);
    const float heldTurn = OwnTurnAngle(animated, bentHolding, BipedJoint::Chest);
    EXPECT_GT(heldTurn, 0.1f) << "still bends as far as the holding hand allows";
    EXPECT_LT(heldTurn, freeTurn);
}

TEST(BipedIkTrunkBend, ASkeletonWithoutUpperChestOrClaviclesBendsTheBonesItHas) {
    const Pose full = MakeTestHumanoid();
    const Vector3 target = kFarTargets[1].target;
    const BipedJointSet noUpperChest = BipedJointSet::All().Without(BipedJoint::UpperChest);
    const BipedJointSet bare =
        noUpperChest.Without(BipedJoint::LeftClavicle).Without(BipedJoint::RightClavicle);
    for (BipedJointSet joints : {noUpperChest, bare}) {
        // A fresh copy for each joint set, because the missing joint's entry is overwritten next.
        Pose animated = full;
        // What a missing joint's entry holds is never read.
        At(animated, BipedJoint::UpperChest).rotation = {0.0f, 0.0f, 0.0f, 0.0f};
        const BipedIkSolver solver = FarReach(animated, target, 0.5f);
        // Runs the job directly because it needs the reduced joint set. The message dereferences
        // the validation result only when the check fails, so the optional holds an error by then.
        auto solve = [&](const BipedIkSolver& settings) {
            Pose solved{};
            BipedIkJob job{&settings, animated, solved, joints};
            EXPECT_FALSE(job.Validate().has_value()) << *job.Validate();
            job.Run();
            return solved;
        };
        const Pose bent = solve(solver);
        EXPECT_EQ(0, std::memcmp(&At(bent, BipedJoint::UpperChest), &At(animated, BipedJoint::UpperChest),
                                 sizeof(JointPose)));
        for (BipedJoint joint : {BipedJoint::Pelvis, BipedJoint::Spine, BipedJoint::Chest}) {
            float angle = OwnTurnAngle(animated, bent, joint, joints);
            EXPECT_GT(angle, 0.5f) << BipedJointName(joint);
            // The cast relies on pelvis, spine and chest having the same numbers in both enums;
            // reordering either one would check the wrong limit.
            EXPECT_LE(angle, solver.bend(static_cast<BipedBendBone>(Index(joint))).maxAngle + 0.01f);
        }
        EXPECT_LT(Vector3::Distance(HandOf(bent), target),
                  Vector3::Distance(HandOf(solve(Stiffened(solver))), target));
        // The temporary solver and poses live until the whole comparison ends, so taking addresses
        // inside them is fine here.
        EXPECT_EQ(0, std::memcmp(&At(solve(MakeSolver(1.0f)), BipedJoint::Chest),
                                 &At(animated, BipedJoint::Chest), sizeof(JointPose)))
            << "weight 0 hands the pose through";
    }
}

TEST(BipedIkTrunkBend, TheHeadEffectorBendsTheNeckAndSpineTowardItsTarget) {
    const Pose animated = MakeTestHumanoid();
    const Vector3 head = At(animated, BipedJoint::Head).position;
    const Vector3 target = head + Vector3(-0.15f, -0.25f, 0.3f);
    BipedIkSolver solver = MakeSolver(1.0f);
    solver.effector(BipedEffector::Head).position = target;
    solver.effector(BipedEffector::Head).positionWeight = 1.0f;
    const Pose bent = Solve(solver, animated);
    // The offset is about 0.42 m long, so the head must end within about 0.21 m of its target; the
    // bend limits may keep it from arriving fully.
    EXPECT_LT(Vector3::Distance(At(bent, BipedJoint::Head).position, target),
              0.5f * Vector3::Distance(head, target));
    for (BipedBendBone bone :
         {BipedBendBone::Spine, BipedBendBone::Chest, BipedBendBone::UpperChest, BipedBendBone::Neck}) {
        float angle = OwnTurnAngle(animated, bent, BendJoint(bone));
        EXPECT_GT(angle, 0.5f) << BipedBendBoneName(bone);
        EXPECT_LE(angle, solver.bend(bone).maxAngle + 0.01f) << BipedBendBoneName(bone);
    }
    for (BipedJoint joint : {BipedJoint::LeftClavicle, BipedJoint::RightClavicle})
        EXPECT_LT(OwnTurnAngle(animated, bent, joint), 0.01f) << "the shoulders ride along";
    // Exact equality, with no tolerance: a head target must leave the hip position untouched.
    EXPECT_EQ(At(bent, BipedJoint::Pelvis).position, At(animated, BipedJoint::Pelvis).position)
        << "the head never drags the hips";
}

}  // namespace
}  // namespace engine::test
