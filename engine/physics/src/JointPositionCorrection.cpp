// Holding a joint by moving its bodies rather than by pushing on their velocities. The velocity
// solve stops a landing limb's turn over a few iterations, and what it leaves over carries the limb
// past its cone within the sub-step; taking that back afterwards by position, as contacts already
// are (split impulses), keeps the joints at far fewer sub-steps. Each correction is shared between
// the two bodies as an impulse would be: by their inverse masses and inverse inertias.
#include "SwingTwistJoint.h"

#include <cmath>

namespace engine {

namespace {

// Left as they are: anchors this close (metres) and limits overshot by this little (radians,
// about half a degree). What the velocity solve leaves is mostly within them, so a resting chain
// is not nudged about, and most joints of a moving one need no correction at all.
constexpr btScalar kGapSlop = 0.005f;
constexpr btScalar kLimitSlop = 0.01f;

// How readily a body gives way to a correction. A body that stands still for the solver (static,
// kinematic, held frozen out of the pass, or asleep) does not.
struct Give {
    btScalar inverseMass = 0;
    btMatrix3x3 inverseInertia{btMatrix3x3::getIdentity() * btScalar(0)};
};

Give GiveOf(const btRigidBody& body) {
    if (body.getInvMass() == 0 || !body.isActive())
        return {};
    return {body.getInvMass(), body.getInvInertiaTensorWorld()};
}

// Corrections are small: the inverse inertia in world space is brought up to date once they are
// all done (SwingTwistJoint::EndCorrections), not after each.
void Nudge(btRigidBody& body, const btVector3& move, const btVector3& turn) {
    btTransform pose = body.getWorldTransform();
    pose.getOrigin() += move;
    btScalar angle = turn.length();
    if (angle > SIMD_EPSILON)
        pose.getBasis() = btMatrix3x3(btQuaternion(turn / angle, angle)) * pose.getBasis();
    // Counts as a move (the body's update revision), which tells the other joints on it.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
}

btMatrix3x3 Skew(const btVector3& v) {
    return {0, -v.z(), v.y(), v.z(), 0, -v.x(), -v.y(), v.x(), 0};
}

// The anchors alone: the impulse P at both that closes the gap, K P = gap, where K is how far
// the anchors move apart per unit of it.
void CloseGap(btRigidBody& bodyA, btRigidBody& bodyB, const Give& a, const Give& b, const btVector3& armA,
              const btVector3& armB, const btVector3& gap) {
    btMatrix3x3 skewA = Skew(armA), skewB = Skew(armB);
    btMatrix3x3 k = btMatrix3x3::getIdentity() * (a.inverseMass + b.inverseMass) -
                    skewA * a.inverseInertia * skewA - skewB * b.inverseInertia * skewB;
    if (std::abs(k.determinant()) <= SIMD_EPSILON)
        return;
    btVector3 impulse = k.inverse() * (gap * (1 - kGapSlop / gap.length()));
    if (a.inverseMass != 0)
        Nudge(bodyA, impulse * a.inverseMass, a.inverseInertia * armA.cross(impulse));
    if (b.inverseMass != 0)
        Nudge(bodyB, -impulse * b.inverseMass, b.inverseInertia * armB.cross(-impulse));
}

// A row of the correction: how the bodies' moves and turns change what it measures.
struct Row {
    btVector3 linearA, angularA, linearB, angularB;
};

struct Move {
    btVector3 linearA{0, 0, 0}, angularA{0, 0, 0}, linearB{0, 0, 0}, angularB{0, 0, 0};
};

// Up to six rows solved at once (Gaussian elimination on J W J' x = wanted). A limit's row may
// only push the joint back into its range: one the joint solution would have pull is left out and
// the rest solved again.
class CorrectionRows {
public:
    void Add(const Row& row, btScalar wanted, bool pushOnly) {
        rows_[count_] = row;
        wanted_[count_] = wanted;
        pushOnly_[count_] = pushOnly;
        used_[count_] = true;
        ++count_;
    }

    Move Solve(const Give& a, const Give& b) {
        btScalar amounts[kMaxRows] = {};
        for (int attempt = 0; attempt <= count_; ++attempt) {
            if (!SolveUsed(a, b, amounts))
                return {};
            bool dropped = false;
            for (int r = 0; r < count_; ++r)
                if (used_[r] && pushOnly_[r] && amounts[r] < 0) {
                    used_[r] = false;
                    dropped = true;
                }
            if (!dropped)
                break;
        }
        Move move;
        for (int r = 0; r < count_; ++r) {
            if (!used_[r])
                continue;
            move.linearA += rows_[r].linearA * (amounts[r] * a.inverseMass);
            move.angularA += a.inverseInertia * rows_[r].angularA * amounts[r];
            move.linearB += rows_[r].linearB * (amounts[r] * b.inverseMass);
            move.angularB += b.inverseInertia * rows_[r].angularB * amounts[r];
        }
        return move;
    }

private:
    static constexpr int kMaxRows = 6;

    bool SolveUsed(const Give& a, const Give& b, btScalar* amounts) const {
        int index[kMaxRows];
        int n = 0;
        for (int r = 0; r < count_; ++r)
            if (used_[r])
                index[n++] = r;
        btScalar m[kMaxRows][kMaxRows + 1];
        btVector3 turnA[kMaxRows], turnB[kMaxRows];
        for (int i = 0; i < n; ++i) {
            turnA[i] = a.inverseInertia * rows_[index[i]].angularA;
            turnB[i] = b.inverseInertia * rows_[index[i]].angularB;
        }
        for (int i = 0; i < n; ++i) {
            const Row& ri = rows_[index[i]];
            for (int j = i; j < n; ++j) {
                const Row& rj = rows_[index[j]];
                btScalar value = ri.linearA.dot(rj.linearA) * a.inverseMass + ri.angularA.dot(turnA[j]) +
                                 ri.linearB.dot(rj.linearB) * b.inverseMass + ri.angularB.dot(turnB[j]);
                m[i][j] = m[j][i] = value;
            }
            m[i][n] = wanted_[index[i]];
        }
        // Symmetric and positive (semi-)definite: elimination without pivoting; a row that
        // depends on the others (nothing can move it) gets no share.
        btScalar solution[kMaxRows] = {};
        bool live[kMaxRows];
        for (int k = 0; k < n; ++k) {
            live[k] = m[k][k] > btScalar(1e-9);
            if (!live[k])
                continue;
            for (int i = k + 1; i < n; ++i) {
                btScalar f = m[i][k] / m[k][k];
                for (int j = k; j <= n; ++j)
                    m[i][j] -= f * m[k][j];
            }
        }
        for (int k = n - 1; k >= 0; --k) {
            if (!live[k])
                continue;
            btScalar sum = m[k][n];
            for (int j = k + 1; j < n; ++j)
                sum -= m[k][j] * solution[j];
            solution[k] = sum / m[k][k];
        }
        for (int r = 0; r < count_; ++r)
            amounts[r] = 0;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(solution[i]))
                return false;
            amounts[index[i]] = solution[i];
        }
        return true;
    }

    Row rows_[kMaxRows];
    btScalar wanted_[kMaxRows] = {};
    bool pushOnly_[kMaxRows] = {};
    bool used_[kMaxRows] = {};
    int count_ = 0;
};

}  // namespace

bool SwingTwistJoint::CorrectPositions(bool unlessUnmoved) {
    if (unlessUnmoved && m_rbA.getUpdateRevisionInternal() == seenRevisionA_ &&
        m_rbB.getUpdateRevisionInternal() == seenRevisionB_)
        return false;
    bool moved = CorrectOnce();
    seenRevisionA_ = m_rbA.getUpdateRevisionInternal();
    seenRevisionB_ = m_rbB.getUpdateRevisionInternal();
    return moved;
}

bool SwingTwistJoint::CorrectOnce() {
    Give a = GiveOf(m_rbA);
    Give b = GiveOf(m_rbB);
    if (a.inverseMass == 0 && b.inverseMass == 0)
        return false;

    btVector3 armA = m_rbA.getWorldTransform().getBasis() * frameA_.getOrigin();
    btVector3 armB = m_rbB.getWorldTransform().getBasis() * frameB_.getOrigin();
    btVector3 gap =
        (m_rbB.getWorldTransform().getOrigin() + armB) - (m_rbA.getWorldTransform().getOrigin() + armA);
    Limit limits[3];
    int overshot = 0;
    {
        Limit measured[3];
        int count = MeasureLimits(measured, true);
        for (int i = 0; i < count; ++i)
            if (measured[i].room <= -kLimitSlop)
                limits[overshot++] = measured[i];
    }
    bool gapOpen = gap.length2() > kGapSlop * kGapSlop;
    if (!gapOpen && overshot == 0)
        return false;

    if (overshot == 0) {
        CloseGap(m_rbA, m_rbB, a, b, armA, armB, gap);
        return true;
    }

    // One row per thing to put right: the anchors' three axes, then each limit overshot. Moving
    // the bodies by dA = W_A J_A' x, dB = W_B J_B' x changes row r by J_A,r dA + J_B,r dB; the
    // rows are solved together, so putting a limit right does not open the anchors again.
    CorrectionRows rows;
    for (int i = 0; i < 3; ++i) {
        btVector3 axis(0, 0, 0);
        axis[i] = 1;
        rows.Add({-axis, -armA.cross(axis), axis, armB.cross(axis)},
                 gapOpen ? -gap[i] * (1 - kGapSlop / gap.length()) : 0, false);
    }
    for (int i = 0; i < overshot; ++i)
        rows.Add({btVector3(0, 0, 0), -limits[i].axis, btVector3(0, 0, 0), limits[i].axis},
                 -(limits[i].room + kLimitSlop), true);
    Move move = rows.Solve(a, b);
    if (a.inverseMass != 0)
        Nudge(m_rbA, move.linearA, move.angularA);
    if (b.inverseMass != 0)
        Nudge(m_rbB, move.linearB, move.angularB);

    // The turn that carried the joint past a limit stops too (an inelastic stop, as the
    // velocity solve's limit row would give): kept, it would push the joint out again in the
    // next step, harder than the solve could stop it.
    for (int i = 0; i < overshot; ++i) {
        const btVector3& axis = limits[i].axis;
        btVector3 turnA = a.inverseInertia * axis;
        btVector3 turnB = b.inverseInertia * axis;
        btScalar resistance = axis.dot(turnA) + axis.dot(turnB);
        btScalar closing = axis.dot(m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity());
        if (closing <= 0 || resistance <= SIMD_EPSILON)
            continue;
        btScalar stop = closing / resistance;
        if (a.inverseMass != 0)
            m_rbA.setAngularVelocity(m_rbA.getAngularVelocity() - turnA * stop);
        if (b.inverseMass != 0)
            m_rbB.setAngularVelocity(m_rbB.getAngularVelocity() + turnB * stop);
    }
    return true;
}

void SwingTwistJoint::EndCorrections() {
    for (btRigidBody* body : {&m_rbA, &m_rbB})
        if (body->getInvMass() != 0)
            body->updateInertiaTensor();
}

}  // namespace engine
