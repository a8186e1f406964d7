/*
 * Holds the program-wide table of layers that ignore each other and forwards ray casts to the
 * active scene's world. Each accepted change to the table raises a version number, by which a
 * world can tell that its filtering is out of date.
 */
#include <array>
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Row a, bit b: layers a and b ignore each other. Kept symmetric.
std::array<std::uint32_t, LayerMask::kLayerCount> ignoredPairs{};
unsigned matrixVersion = 0;

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}
}  // namespace

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Out-of-range layers are dropped without raising the version.
    if (!InRange(layerA) || !InRange(layerB))
        return;
    auto set = [ignore](int row, int column) {
        // Unsigned, so that column 31 can use the top bit. Ignoring layers 3 and 5 sets bit 5 of
        // row 3, then bit 3 of row 5.
        std::uint32_t bit = 1u << column;
        ignoredPairs[static_cast<size_t>(row)] = ignore ? (ignoredPairs[static_cast<size_t>(row)] | bit)
                                                        : (ignoredPairs[static_cast<size_t>(row)] & ~bit);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    ++matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An unknown layer ignores nothing, so LayersCollide() answers true for it.
    if (!InRange(layerA) || !InRange(layerB))
        return false;
    return (ignoredPairs[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void Physics::ResetLayerCollisionMatrix() {
    ignoredPairs.fill(0);
    ++matrixVersion;
}

unsigned Physics::layerMatrixVersion() {
    return matrixVersion;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    Scene* scene = Scene::active();
    if (!scene)
        return false;
    return PhysicsWorld::For(*scene).Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Rigidbody* RaycastHit::rigidbody() const {
    // Looked up on each call, so it reflects the hierarchy at that moment, not at the time of the
    // hit.
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
