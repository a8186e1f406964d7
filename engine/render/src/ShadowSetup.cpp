/*
 * Builds the light's view and an orthographic projection that encloses the casters' box, then
 * derives the matrix for sampling the shadow map from the same product.
 */
#include "ShadowSetup.h"

namespace engine {

ShadowSetup FitShadow(Quaternion lightRotation, const Bounds& casters) {
    Matrix4x4 lightToWorld = Matrix4x4::TRS(casters.center, lightRotation, Vector3::one());
    // Like a camera: the light's view looks down -Z.
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * lightToWorld.inverse();
    Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), hi = -lo;
    Vector3 min = casters.min(), max = casters.max();
    // The three bits of corner pick min or max per axis: 5 is binary 101, so max x, min y, max z.
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        Vector3 v = view.MultiplyPoint3x4(p);
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // A little room so surfaces on the box's faces are not clipped.
    const float margin = 0.05f * std::max(1.0f, (hi - lo).magnitude());
    lo -= Vector3(margin, margin, margin);
    hi += Vector3(margin, margin, margin);
    ShadowSetup setup;
    setup.depthRange = hi.z - lo.z;
    // The view looks down -Z, so the nearest point has the largest z and both depths are negated.
    setup.viewProjection = Matrix4x4::Ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z) * view;
    // Moves clip coordinates from -1..1 to 0..1: -1 * 0.5 + 0.5 = 0.
    Matrix4x4 toTexture = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    setup.textureMatrix = toTexture * setup.viewProjection;
    return setup;
}

}  // namespace engine
