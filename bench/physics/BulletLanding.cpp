// The peer: the ragdoll as plain Bullet builds one, with nothing of our own in the loop.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LandingScenes.h"
#include "RagdollScene.h"
#include "TestRagdoll.h"

using namespace engine;

namespace {

constexpr int kSolverIterations = 10;
// Bullet's ragdoll default: a little friction on every limb.
constexpr btScalar kFriction = 0.6f;
// Our bodies' default angular drag, as Bullet's damping.
constexpr btScalar kAngularDamping = 0.0487706f;  // 1 - exp(-0.05)

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// A frame at `origin` (body-local) whose x axis runs along `axis`.
btTransform FrameAlong(Vector3 axis, const btVector3& origin) {
    btVector3 x = Bt(axis);
    // The helper must not run nearly parallel to `axis`, or the cross product shrinks towards zero
    // and cannot be normalised. For an upright axis (0, 1, 0) the helper is (1, 0, 0), giving z =
    // (0, 0, -1) and y = (1, 0, 0). Only z is normalised, so `axis` has to come in at unit length.
    btVector3 helper = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
    btVector3 z = x.cross(helper).normalized();
    btVector3 y = z.cross(x);
    // btMatrix3x3 takes its elements row by row, so this lays the three axes out as columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, origin);
}

// Expects a bone along one main axis: the first nonzero component picks the shape, and y is what
// remains. Bullet's capsule height leaves out the round caps, so the shape reaches one radius past
// the bone at each end.
std::unique_ptr<btCollisionShape> CapsuleAlong(const TestBone& bone) {
    if (bone.direction.x != 0.0f)
        return std::make_unique<btCapsuleShapeX>(bone.radius, bone.length);
    if (bone.direction.z != 0.0f)
        return std::make_unique<btCapsuleShapeZ>(bone.radius, bone.length);
    return std::make_unique<btCapsuleShape>(bone.radius, bone.length);
}

class BulletLanding : public LandingScene {
public:
    // `hz` must be at least 1. At 240, a 20 ms step spans 4.8 sub-steps, so the cap is 5 + 1 = 6;
    // Bullet runs four or five and carries the remainder into the next call.
    BulletLanding(int ragdolls, int hz) : subStep_(btScalar(1) / static_cast<btScalar>(hz)) {
        // Enough sub-steps that stepSimulation never drops time.
        maxSubSteps_ = static_cast<int>(std::ceil(ragdollscene::kFixedStep * static_cast<float>(hz))) + 1;
        world_.setGravity({0, -9.81f, 0});
        world_.getSolverInfo().m_numIterations = kSolverIterations;
        float half = 0.5f * ragdollscene::kFloorSize;
        float halfThickness = 0.5f * ragdollscene::kFloorThickness;
        floorShape_ = std::make_unique<btBoxShape>(btVector3(half, halfThickness, half));
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, floorShape_.get());
        floorInfo.m_friction = kFriction;
        // Sunk by half its thickness, so the floor's top lies at y = 0.
        floorInfo.m_startWorldTransform.setOrigin({0, -halfThickness, 0});
        floor_ = std::make_unique<btRigidBody>(floorInfo);
        world_.addRigidBody(floor_.get());
        for (int i = 0; i < ragdolls; ++i)
            AddRagdoll(ragdollscene::FeetOf(i), ragdollscene::FlingOf(i));
    }
    // The world holds bare pointers and outlives the joints and bodies, which are declared after
    // it, so they are taken out here. Joints go first, because removing one still touches the two
    // bodies it links.
    ~BulletLanding() override {
        for (auto& joint : joints_)
            world_.removeConstraint(joint.get());
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
        world_.removeRigidBody(floor_.get());
    }

    int ragdollCount() const override { return static_cast<int>(bodies_.size() / TestRagdollBones().size()); }
    void Step() override { world_.stepSimulation(ragdollscene::kFixedStep, maxSubSteps_, subStep_); }
    void PosesOf(int ragdoll, std::vector<BonePose>& poses) const override {
        poses.clear();
        const std::vector<TestBone>& bones = TestRagdollBones();
        for (size_t i = 0; i < bones.size(); ++i) {
            const btTransform& t =
                bodies_[static_cast<size_t>(ragdoll) * bones.size() + i]->getWorldTransform();
            // A body's origin is its capsule's centre, so the pivot is half a length back along
            // the bone, turned with the body.
            btVector3 pivot = t * -CentreOffset(bones[i]);
            btQuaternion q = t.getRotation();
            poses.push_back(
                {Quaternion(q.x(), q.y(), q.z(), q.w()), Vector3(pivot.x(), pivot.y(), pivot.z())});
        }
    }

private:
    // From the bone's pivot to its capsule's centre.
    static btVector3 CentreOffset(const TestBone& bone) { return Bt(bone.direction * (0.5f * bone.length)); }

    // The bone list must name a parent before its children, since a child's joint looks up the
    // parent's body in bodies_ at once.
    void AddRagdoll(Vector3 feet, Vector3 fling) {
        const std::vector<TestBone>& bones = TestRagdollBones();
        // Parent indices count within one ragdoll; this offset turns them into places in bodies_.
        size_t first = bodies_.size();
        for (const TestBone& bone : bones) {
            shapes_.push_back(CapsuleAlong(bone));
            btCollisionShape* shape = shapes_.back().get();
            btVector3 inertia;
            // With zero inertia Bullet would never let the limb turn.
            shape->calculateLocalInertia(bone.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(bone.mass, nullptr, shape, inertia);
            info.m_friction = kFriction;
            info.m_angularDamping = kAngularDamping;
            // Only the origin is set, so each body starts unturned and the bone's direction reads
            // the same in body and world space.
            info.m_startWorldTransform.setOrigin(Bt(feet + bone.start) + CentreOffset(bone));
            bodies_.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies_.back();
            body.setLinearVelocity(Bt(fling));
            world_.addRigidBody(&body);
            if (bone.parent < 0)
                continue;
            // The joint sits at the bone's pivot; its twist axis runs along the bone.
            const TestBone& parentBone = bones[static_cast<size_t>(bone.parent)];
            btRigidBody& parent = *bodies_[first + static_cast<size_t>(bone.parent)];
            // Both points are the same spot, measured from each body's centre. If the parent is
            // 0.4 long and points up, and the child starts at its tip, inParent is 0.4 - 0.2 = 0.2
            // up.
            btVector3 inParent = Bt(bone.start - parentBone.start) - CentreOffset(parentBone);
            btVector3 inChild = -CentreOffset(bone);
            auto joint = std::make_unique<btConeTwistConstraint>(
                parent, body, FrameAlong(bone.direction, inParent), FrameAlong(bone.direction, inChild));
            joint->setLimit(kTestRagdollSwingDegrees * SIMD_RADS_PER_DEG,
                            kTestRagdollSwingDegrees * SIMD_RADS_PER_DEG,
                            kTestRagdollTwistDegrees * SIMD_RADS_PER_DEG);
            // True turns off collision between the two linked bodies, whose capsules may overlap
            // at the pivot and would push against the joint.
            world_.addConstraint(joint.get(), true);
            joints_.push_back(std::move(joint));
        }
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btScalar subStep_;
    int maxSubSteps_ = 1;
    std::unique_ptr<btCollisionShape> floorShape_;
    std::unique_ptr<btRigidBody> floor_;
    // Shapes, bodies, joints: destruction runs in reverse, so none goes while a later one still
    // points to it.
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

}  // namespace

std::unique_ptr<LandingScene> MakeBulletLanding(int ragdolls, int hz) {
    return std::make_unique<BulletLanding>(ragdolls, hz);
}
