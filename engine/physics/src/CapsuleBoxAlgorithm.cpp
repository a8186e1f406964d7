#include "CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Golden-section steps for the segment's closest point: the interval shrinks to 0.618^n of the
// segment, a few micrometres of a limb.
constexpr int kSearchSteps = 16;
constexpr btScalar kGolden = 0.6180339887f;
// Closer than this (a fraction of the segment) to an end, the closest point is that end's.
constexpr btScalar kEndFraction = 0.02f;

// The point of the box (half extents h, centred at the origin) nearest to p and p's signed
// distance from its surface: negative inside, where the nearest point is on the nearest face.
struct Nearest {
    btVector3 onBox;
    btVector3 normal;  // outward, from the box to p
    btScalar distance;
};

Nearest NearestOnBox(const btVector3& p, const btVector3& h) {
    btVector3 clamped(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                      std::clamp(p.z(), -h.z(), h.z()));
    btVector3 out = p - clamped;
    btScalar outside = out.length();
    if (outside > SIMD_EPSILON)
        return {clamped, out / outside, outside};
    // Inside: out through the face nearest to p.
    int axis = 0;
    btScalar least = h.x() - std::fabs(p.x());
    for (int k = 1; k < 3; ++k) {
        btScalar room = h[k] - std::fabs(p[k]);
        if (room < least) {
            least = room;
            axis = k;
        }
    }
    btVector3 normal(0, 0, 0);
    normal[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 onFace = p;
    onFace[axis] = normal[axis] * h[axis];
    return {onFace, normal, -least};
}

// Whether p lies in the column over box face `axis` (within the box's extent on the other two
// axes), inside the box or out.
bool InColumn(const btVector3& p, const btVector3& h, int axis) {
    for (int k = 0; k < 3; ++k)
        if (k != axis && std::fabs(p[k]) > h[k])
            return false;
    return true;
}

// The signed distance runs linearly along the segment where both ends take it from the same
// face through the column over it: the region over a face, and the part of the box nearer that
// face than any other, are each convex, and so is their union within the column. A limb lying on
// the ground, or sinking into it, is such a segment.
bool LinearAlong(const btVector3& a, const Nearest& atA, const btVector3& b, const Nearest& atB,
                 const btVector3& h) {
    // Over a face (or nearest to it inside) the normal has a single non-zero component: the
    // point differs from its nearest one on that axis alone.
    int axis = -1;
    for (int k = 0; k < 3; ++k)
        if (atA.normal[k] != 0) {
            if (axis >= 0)
                return false;  // beyond an edge or a corner
            axis = k;
        }
    if (axis < 0 || (atA.normal[axis] > 0) != (atB.normal[axis] > 0))
        return false;
    for (int k = 0; k < 3; ++k)
        if (k != axis && atB.normal[k] != 0)
            return false;
    return InColumn(a, h, axis) && InColumn(b, h, axis);
}

// Where along the segment a..b (as a fraction) the signed distance is least. The signed distance
// from a convex body is convex along a line, so a golden-section search finds it.
btScalar ClosestAlong(const btVector3& a, const btVector3& b, const btVector3& h) {
    auto distanceAt = [&](btScalar t) { return NearestOnBox(a.lerp(b, t), h).distance; };
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    btScalar f1 = distanceAt(x1), f2 = distanceAt(x2);
    for (int i = 0; i < kSearchSteps; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = distanceAt(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = distanceAt(x2);
        }
    }
    return 0.5f * (lo + hi);
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {
    const btCollisionObject* a = body0->getCollisionObject();
    const btCollisionObject* b = body1->getCollisionObject();
    if (m_dispatcher->needsCollision(a, b)) {
        manifold_ = m_dispatcher->getNewManifold(a, b);
        ownManifold_ = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownManifold_ && manifold_)
        m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (!manifold_)
        return;
    // Which side is which, by the shapes: a compound's children may come either way round.
    swapped_ = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(manifold_);

    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    btVector3 halfAxis(0, 0, 0);
    halfAxis[capsule->getUpAxis()] = capsule->getHalfHeight();
    // The segment in the box's frame.
    btTransform toBox = boxPose.inverseTimes(capsulePose);
    btVector3 a = toBox * -halfAxis;
    btVector3 b = toBox * halfAxis;
    btVector3 h = box->getHalfExtentsWithMargin();
    btScalar radius = capsule->getRadius();
    btScalar reach = manifold_->getContactBreakingThreshold();

    auto addContact = [&](const Nearest& nearest) {
        btScalar depth = nearest.distance - radius;
        if (depth >= reach)
            return;
        btVector3 normal = boxPose.getBasis() * nearest.normal;
        btVector3 onBox = boxPose * nearest.onBox;
        // Bullet wants the normal pointing from body 1 towards body 0, and the point on body 1.
        if (swapped_)
            result->addContactPoint(-normal, onBox + normal * depth, depth);
        else
            result->addContactPoint(normal, onBox, depth);
    };
    Nearest atA = NearestOnBox(a, h), atB = NearestOnBox(b, h);
    addContact(atA);
    addContact(atB);
    // Where the distance runs linearly, the closest point is an end.
    if (!LinearAlong(a, atA, b, atB, h)) {
        btScalar t = ClosestAlong(a, b, h);
        if (t > kEndFraction && t < 1 - kEndFraction)
            addContact(NearestOnBox(a.lerp(b, t), h));
    }
    if (ownManifold_)
        result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
}

}  // namespace engine
