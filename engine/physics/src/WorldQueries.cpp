/*
 * Answers ray casts with a filtered closest-hit test in the Bullet world, then a second, short
 * test when the first hit lies far off. The callback filters objects by their ObjectTag and
 * remembers which child shape was hit; the cast turns object and child back into a collider entry.
 * Transforms are synced before the first test, so both tests see the same poses.
 */
#include <algorithm>

#include "BulletMath.h"
#include "PhysicsWorldImpl.h"

namespace engine {

namespace {

// Beyond this a ray's hit is measured again over a short span.
constexpr float kPreciseRayLength = 100.0f;

struct MaskedRayCallback : btCollisionWorld::ClosestRayResultCallback {
    MaskedRayCallback(const btVector3& from, const btVector3& to, int mask_, bool hitTriggers_)
        : ClosestRayResultCallback(from, to), mask(mask_), hitTriggers(hitTriggers_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(proxy);
        // Objects rejected here never become the closest hit, so they cannot hide one behind them.
        if (!tag || tag->empty || !LayerMask::Contains(mask, tag->layer))
            return false;
        return hitTriggers || !tag->trigger;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Bullet passes a compound's child index as the triangle index. Each reported hit is at
        // least as near as the one before, so the last call leaves the nearest hit's child.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    int mask;
    bool hitTriggers;
    int childIndex = -1;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    // Filled again only after the last early return, so a failed cast leaves a default hit.
    hit = RaycastHit{};
    Vector3 unit = direction.normalized();
    // The negated comparison also turns away a NaN distance.
    if (unit == Vector3::zero() || !(maxDistance > 0.0f))
        return false;
    float length = std::min(maxDistance, Physics::kUnlimitedRayLength);
    SyncTransforms();
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                           ? Physics::queriesHitTriggers
                           : triggers == QueryTriggerInteraction::Collide;
    MaskedRayCallback callback(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    float distance = callback.m_closestHitFraction * length;
    if (distance > kPreciseRayLength) {
        // Float fractions of a long ray are coarse: measure again from just before the hit.
        float back = std::min(distance, 1.0f);
        btVector3 nearFrom = ToBullet(origin + unit * (distance - back));
        btVector3 nearTo = ToBullet(origin + unit * (distance + 1.0f));
        MaskedRayCallback nearCallback(nearFrom, nearTo, layerMask, hitTriggers);
        impl_->world.rayTest(nearFrom, nearTo, nearCallback);
        // If the short ray misses, the first, coarser result stands.
        if (nearCallback.hasHit()) {
            // For a first hit at 250, back is 1 and the short ray spans 249 to 251; a fraction of
            // 0.5 gives 250 - 1 + 0.5 * 2 = 250.
            distance = distance - back + nearCallback.m_closestHitFraction * (back + 1.0f);
            callback.m_collisionObject = nearCallback.m_collisionObject;
            callback.m_hitPointWorld = nearCallback.m_hitPointWorld;
            callback.m_hitNormalWorld = nearCallback.m_hitNormalWorld;
            callback.childIndex = nearCallback.childIndex;
        }
    }
    ColliderEntry* entry = impl_->Resolve(TagOf(callback.m_collisionObject), callback.childIndex);
    if (!entry)
        return false;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld).normalized();
    hit.distance = distance;
    hit.collider = entry->collider;
    return true;
}

}  // namespace engine
