#pragma once

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// Scene queries and global settings of the simulation. Queries run against the active scene's
// world as of its last step (bodies added since are included).
class Physics {
public:
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    // Rays given an infinite length stop here: the simulation's float range ends long before.
    static constexpr float kUnlimitedRayLength = 1.0e6f;

    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers) {
        RaycastHit hit;
        return Raycast(origin, direction, hit, maxDistance, layerMask);
    }

    // The layer collision matrix: whether colliders on layers a and b pass through each other.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool LayersCollide(int layerA, int layerB) { return !GetIgnoreLayerCollision(layerA, layerB); }
    // Every layer collides with every layer again (tests, project start).
    static void ResetLayerCollisionMatrix();
    // Bumped whenever the matrix changes, so worlds know to re-filter their pairs.
    static unsigned layerMatrixVersion();
};

}  // namespace engine
