#include "SwingTwistJoint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A limit is near when the joint's present relative spin would cover the room left within this
// many sub-steps: a little over one, as the spin still grows during the sub-step.
constexpr btScalar kLookAheadSubSteps = 1.5f;
// Up to this turn per sub-step (radians) a joint's limits are followed rather than measured anew.
constexpr btScalar kFollowableTurn = 0.01f;
// Below this sideways turn of the twist axis the swing has no direction to measure.
constexpr btScalar kLeastSwing = 1e-5f;

btScalar WrapAngle(btScalar angle) {
    if (angle > SIMD_PI)
        return angle - SIMD_2_PI;
    if (angle < -SIMD_PI)
        return angle + SIMD_2_PI;
    return angle;
}

}  // namespace

SwingTwistJoint::SwingTwistJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                 const btTransform& frameB, btScalar swingY, btScalar swingZ,
                                 btScalar lowTwist, btScalar highTwist)
    : btTypedConstraint(CONETWIST_CONSTRAINT_TYPE, a, b),
      frameA_(frameA),
      frameB_(frameB),
      swingY_(swingY),
      swingZ_(swingZ),
      lowTwist_(lowTwist),
      highTwist_(highTwist),
      cosNarrowerSwing_(std::cos(std::min(swingY, swingZ))) {}

int SwingTwistJoint::MeasureLimits(Limit* limits, bool overshotOnly) const {
    btMatrix3x3 basisA = m_rbA.getCenterOfMassTransform().getBasis() * frameA_.getBasis();
    btMatrix3x3 basisB = m_rbB.getCenterOfMassTransform().getBasis() * frameB_.getBasis();
    btVector3 xA = basisA.getColumn(0), yA = basisA.getColumn(1), zA = basisA.getColumn(2);
    btVector3 xB = basisB.getColumn(0), yB = basisB.getColumn(1), zB = basisB.getColumn(2);
    int count = 0;

    // Swing: how far A's twist axis leans away from B's, against the ellipse's radius in the
    // direction it leans (leaning towards y turns about z, towards z about y). Leaning less than
    // the narrower radius, the joint is inside its cone whichever way it leans.
    btVector3 leanInB(xB.dot(xA), yB.dot(xA), zB.dot(xA));
    btScalar sideways = std::sqrt(leanInB.y() * leanInB.y() + leanInB.z() * leanInB.z());
    if (sideways > kLeastSwing && (!overshotOnly || leanInB.x() < cosNarrowerSwing_)) {
        btScalar swing = std::atan2(sideways, leanInB.x());
        btScalar towardsY = leanInB.y() / sideways / swingZ_;
        btScalar towardsZ = leanInB.z() / sideways / swingY_;
        btScalar cone = 1.0f / std::sqrt(towardsY * towardsY + towardsZ * towardsZ);
        if (!overshotOnly || swing > cone)
            limits[count++] = {xB.cross(xA).normalized(), cone - swing};
    }

    // Twist: A's turn about its own axis relative to B, the swing taken out. Of the quaternion
    // of A's frame as B's frame sees it (R = basisB' basisA), x is (R21 - R12) / 4w and w's
    // square (1 + trace) / 4, so the turn's half angle needs no square root.
    btScalar twist =
        WrapAngle(2.0f * std::atan2(zB.dot(yA) - yB.dot(zA), 1.0f + xB.dot(xA) + yB.dot(yA) + zB.dot(zA)));
    if (!overshotOnly || twist > highTwist_)
        limits[count++] = {xA, highTwist_ - twist};
    if (!overshotOnly || twist < lowTwist_)
        limits[count++] = {-xA, twist - lowTwist_};
    return count;
}

// The room left at each limit shrinks by the joint's turn towards it over the sub-step just done.
void SwingTwistJoint::FollowLimits(const btVector3& relativeSpin) {
    for (int i = 0; i < knownCount_; ++i)
        known_[i].room -= known_[i].axis.dot(relativeSpin) * subStepSeconds_;
}

void SwingTwistJoint::getInfo1(btConstraintInfo1* info) {
    btVector3 relativeSpin = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
    // A joint turning slowly is measured once per step and followed through the later sub-steps;
    // a fast one is measured again each sub-step, since its spin alone no longer tells how its
    // lean and twist change (the solver's pushes out of contacts turn it too).
    if (limitsKnown_ && relativeSpin.length() * subStepSeconds_ < kFollowableTurn) {
        FollowLimits(relativeSpin);
    } else {
        FindLimits();
        limitsKnown_ = true;
    }
    // The limits the present spin could reach within the coming sub-step join the solver.
    btScalar reach = relativeSpin.length() * subStepSeconds_ * kLookAheadSubSteps;
    limitCount_ = 0;
    for (int i = 0; i < knownCount_; ++i)
        if (known_[i].room < reach)
            limits_[limitCount_++] = known_[i];
    info->m_numConstraintRows = 3 + limitCount_;
    info->nub = 3;
}

void SwingTwistJoint::getInfo2(btConstraintInfo2* info) {
    const btTransform& bodyA = m_rbA.getCenterOfMassTransform();
    const btTransform& bodyB = m_rbB.getCenterOfMassTransform();
    btVector3 armA = bodyA.getBasis() * frameA_.getOrigin();
    btVector3 armB = bodyB.getBasis() * frameB_.getOrigin();
    // The anchors' velocities: v + w x arm, so the angular part is -[arm]x for A and, with B's
    // side negated, +[arm]x for B.
    const int skip = info->rowskip;
    btVector3 minusA0, minusA1, minusA2, plusB0, plusB1, plusB2;
    btVector3 negatedArmA = -armA;
    negatedArmA.getSkewSymmetricMatrix(&minusA0, &minusA1, &minusA2);
    armB.getSkewSymmetricMatrix(&plusB0, &plusB1, &plusB2);
    const btVector3* rowsA[3] = {&minusA0, &minusA1, &minusA2};
    const btVector3* rowsB[3] = {&plusB0, &plusB1, &plusB2};
    btVector3 gap = (bodyB.getOrigin() + armB) - (bodyA.getOrigin() + armA);
    btScalar correction = info->fps * info->erp;
    for (int i = 0; i < 3; ++i) {
        info->m_J1linearAxis[i * skip + i] = 1;
        info->m_J2linearAxis[i * skip + i] = -1;
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[i * skip + k] = (*rowsA[i])[k];
            info->m_J2angularAxis[i * skip + k] = (*rowsB[i])[k];
        }
        info->m_constraintError[i * skip] = correction * gap[i];
    }
    for (int i = 0; i < limitCount_; ++i)
        AddAngularRow(info, 3 + i, limits_[i]);
}

void SwingTwistJoint::AddAngularRow(btConstraintInfo2* info, int row, const Limit& limit) const {
    const int at = row * info->rowskip;
    for (int k = 0; k < 3; ++k) {
        info->m_J1angularAxis[at + k] = -limit.axis[k];
        info->m_J2angularAxis[at + k] = limit.axis[k];
    }
    // Room left may be closed within the sub-step, no faster; an overshoot is taken back like
    // an anchor's drift. The row only pushes back, never holds the joint at the limit.
    btScalar rate = limit.room >= 0 ? info->fps : info->fps * info->erp;
    info->m_constraintError[at] = -limit.room * rate;
    info->m_lowerLimit[at] = 0;
    info->m_upperLimit[at] = SIMD_INFINITY;
}

}  // namespace engine
