#include "ObstacleWakes.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

// A contact point counts as a touch while the shapes are this close (contacts are found a few
// centimetres ahead, PhysicsWorld.cpp).
constexpr btScalar kTouching = 0.01f;
// How fast the obstacle's surface has to move against the body's to push it.
constexpr btScalar kPushingSpeed = 0.02f;
// How fast a body of mass has to close on a parked one to wake it.
constexpr btScalar kApproachingSpeed = 0.25f;
// An obstacle standing this deep in a body presses into it even while it stands still.
constexpr btScalar kPressingDepth = 0.02f;

bool Hideable(const btCollisionObject* object) {
    return object->isKinematicObject() && object->getActivationState() != ISLAND_SLEEPING;
}

bool Parked(const btCollisionObject* object) {
    return object->isKinematicObject() && object->getActivationState() == ISLAND_SLEEPING;
}

btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body)
        return {0, 0, 0};
    return body->getVelocityInLocalPoint(point - body->getWorldTransform().getOrigin());
}

// Whether the obstacle pushes or presses into the other body anywhere the manifold touches.
// Any motion of a kinematic obstacle's surface counts, as it drags what it touches along; for a
// body of mass only its approach counts, so that a neighbour trembling in place against a
// parked one leaves it be.
bool Pushes(const btPersistentManifold& manifold, bool obstacleIsFirst) {
    const btCollisionObject* obstacle = obstacleIsFirst ? manifold.getBody0() : manifold.getBody1();
    const btCollisionObject* body = obstacleIsFirst ? manifold.getBody1() : manifold.getBody0();
    bool dragging = obstacle->isKinematicObject();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        btScalar distance = point.getDistance();
        if (distance > kTouching)
            continue;
        if (distance < -kPressingDepth)
            return true;
        const btVector3& at = obstacleIsFirst ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
        btVector3 moving = PointVelocity(obstacle, at);
        if (dragging) {
            // The obstacle's own motion: a body trembling on a still one is not pushed by it.
            if (moving.length2() > kPushingSpeed * kPushingSpeed)
                return true;
            continue;
        }
        btVector3 against = moving - PointVelocity(body, at);
        // The normal points from the second body to the first.
        btScalar approach = against.dot(point.m_normalWorldOnB) * (obstacleIsFirst ? -1 : 1);
        if (approach > kApproachingSpeed)
            return true;
    }
    return false;
}

}  // namespace

void ObstacleWakes::Begin(btDispatcher& dispatcher) {
    if (looking_)
        Look(dispatcher);
    Hide();
}

void ObstacleWakes::Look(btDispatcher& dispatcher) {
    obstacles_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        // Something to wake on one side, an obstacle (or a pusher) on the other: not a pair of
        // bodies of mass alone, nor of kinematic ones alone, as the fighter's many triggers are.
        bool aWakes = !a->isStaticOrKinematicObject() || Parked(a);
        bool bWakes = !b->isStaticOrKinematicObject() || Parked(b);
        if (!(aWakes && b->isKinematicObject()) && !(bWakes && a->isKinematicObject()) &&
            !(Parked(a) && b->isActive()) && !(Parked(b) && a->isActive()))
            continue;
        for (auto [obstacle, body, first] : {std::tuple{a, b, true}, std::tuple{b, a, false}}) {
            // Anything awake pushing into a parked body; parked ones do not meet each other.
            if (Parked(body) && obstacle->isActive() && !obstacle->isStaticObject() &&
                obstacle->hasContactResponse() && Pushes(*manifold, first))
                pushed_.push_back(body);
            if (!Hideable(obstacle) || body->isStaticOrKinematicObject())
                continue;
            // Waking a body that is awake and not on its way to sleep changes nothing.
            bool settling = body->getActivationState() != ACTIVE_TAG || body->getDeactivationTime() > 0;
            if (settling && obstacle->hasContactResponse() && Pushes(*manifold, first))
                body->activate();
            obstacles_.push_back(obstacle);
        }
    }
}

void ObstacleWakes::Hide() {
    hidden_.clear();
    // An obstacle is listed once per manifold: hidden at its first entry, the others passed over.
    for (btCollisionObject* object : obstacles_) {
        if (!Hideable(object))
            continue;
        hidden_.push_back({object, object->getActivationState()});
        object->forceActivationState(ISLAND_SLEEPING);
    }
}

void ObstacleWakes::End() {
    for (const Hidden& h : hidden_)
        h.object->forceActivationState(h.activationState);
    hidden_.clear();
}

}  // namespace engine
