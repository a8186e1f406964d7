#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// The solver's form of a character joint: a ball joint holding two anchors together, with an
// elliptic swing cone and a twist range about the frames' x axis. Each frame is given relative to
// its body's centre of mass; at rest the two coincide in the world.
//
// Bullet's own cone-twist joint switches a limit on only once the joint is already past it, so
// a limb that turns fast at a landing overshoots by a whole sub-step's turn before anything
// pushes back, and the only cure was many sub-steps. Here a limit joins the solver as soon as
// the joint could reach it within the coming step, and then lets it close no faster than it
// would arrive exactly at the limit: the limit holds at any sub-step length, like a contact
// that is seen before the bodies touch. A slowly turning joint's angles are measured once per
// step and the later sub-steps follow each limit's room by the joint's spin.
class SwingTwistJoint : public btTypedConstraint {
public:
    // swingY and swingZ: the largest turns about the frame's y and z axes; lowTwist..highTwist:
    // the turns of A about the x axis (right-handed) relative to B it may take (radians).
    SwingTwistJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB,
                    btScalar swingY, btScalar swingZ, btScalar lowTwist, btScalar highTwist);

    // A step cut into sub-steps of `subStepSeconds` begins. The room left at each limit is
    // measured at its first sub-step and followed through the later ones by the joint's spin.
    void BeginStep(btScalar subStepSeconds) {
        subStepSeconds_ = subStepSeconds;
        limitsKnown_ = false;
    }

    // Moves the two bodies towards holding the joint, by position alone: the anchors together and
    // each limit's overshoot taken back, in proportion to how easily each body moves and turns.
    // Run over all joints a few times after the velocities have moved the bodies, it keeps a
    // landing's joints where the velocity solve alone needs several sub-steps to hold them.
    // Nothing is thrown by the correction: velocities are left as they are, but for the turn
    // into a limit the joint was found past, which stops. Returns whether the joint was out of
    // place enough to move anything. With `unlessUnmoved`, a joint neither of whose bodies moved
    // since its last correction is left as it is (the later passes over all joints).
    bool CorrectPositions(bool unlessUnmoved);
    // After the corrections: the bodies' inertia in world space follows their new orientation.
    void EndCorrections();

    const btTransform& frameA() const { return frameA_; }
    const btTransform& frameB() const { return frameB_; }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    // One active limit: turning about `axis` (world, pointing the way that opens the limit
    // further) is allowed up to `room` radians more; negative room is an overshoot.
    struct Limit {
        btVector3 axis;
        btScalar room = 0;
    };

    bool CorrectOnce();

    // Every limit's room as the bodies stand now, or only the overshot ones; returns how many.
    int MeasureLimits(Limit* limits, bool overshotOnly) const;
    void FindLimits() { knownCount_ = MeasureLimits(known_, false); }
    void FollowLimits(const btVector3& relativeSpin);
    void AddAngularRow(btConstraintInfo2* info, int row, const Limit& limit) const;

    btTransform frameA_, frameB_;
    btScalar swingY_, swingZ_, lowTwist_, highTwist_;
    btScalar cosNarrowerSwing_;
    btScalar subStepSeconds_ = btScalar(1) / btScalar(60);
    bool limitsKnown_ = false;
    Limit known_[3];  // every limit, as of the step's start and followed since
    int knownCount_ = 0;
    Limit limits_[3];  // those near enough to join the solver this sub-step
    int limitCount_ = 0;
    // The bodies' update revisions as of this joint's last correction.
    int seenRevisionA_ = -1, seenRevisionB_ = -1;
};

}  // namespace engine
