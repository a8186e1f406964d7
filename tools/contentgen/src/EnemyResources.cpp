// What the enemies load by path: their materials and pictures, the weak-point marker's canvas, the
// attack trail's trigger volume, and the blood and spark bursts.
#include <algorithm>
#include <cmath>

#include "contentgen/CharacterPrefab.h"
#include "contentgen/Content.h"
#include "contentgen/Picture.h"

namespace contentgen {
namespace {

// Channels are fractions from 0 to 1, rounded like the other numbers in the JSON.
Json Color(float r, float g, float b, float a) {
    return Json::array({Round(r), Round(g), Round(b), Round(a)});
}

// Clamping comes first because a value outside 0 to 1 would wrap in the cast to eight bits. Halves
// round up here: 0.5 gives 127.5 and so 128.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// 1 inside, 0 outside, a one-pixel ramp across the edge at distance 0.
float Coverage(float signedDistance) {
    // Distances are in pixels and negative inside: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
}

// Sets only the name and the particle component; a caller that needs a placement adds it to the
// returned object.
Json Burst(const std::string& name, Json fields) {
    Json effect;
    effect["name"] = name;
    effect["components"] = Json::array({Component("ParticleSystem", std::move(fields))});
    return effect;
}

}  // namespace

// Any kind other than the two named ones gets the attack trail's look, so a new material needs its
// own branch before the last one.
Json EnemyMaterialJson(const std::string& kind) {
    Json material;
    if (kind == "xbot@black") {
        material["color"] = Color(0.07f, 0.07f, 0.08f, 1);
        material["shader"] = "Lit";
    } else if (kind == "Shield") {
        material["color"] = Color(0.42f, 0.45f, 0.5f, 1);
        material["shader"] = "Lit";
    } else {  // the attack trail: a warning red that the scrolling arrows run along
        material["color"] = Color(1, 0.25f, 0.12f, 0.85f);
        // Has to match the path under which GenerateContent stores AttackTrailPng's picture, less
        // the extension.
        material["mainTexture"] = "Enemies/EnemyAttackTrail";
        material["shader"] = "Unlit";
        material["transparent"] = true;
    }
    return material;
}

// Arrow heads pointing along +U, two per repeat, soft at the strip's edges.
std::string AttackTrailPng() {
    constexpr int kWidth = 64, kHeight = 16;
    return PngBytes(kWidth, kHeight, [](float x, float y) {
        float across = std::abs(y - kHeight / 2.0f) / (kHeight / 2.0f);  // 0 centre, 1 edge
        float along = std::fmod(x, kWidth / 2.0f) / (kWidth / 2.0f);     // 0..1 in one arrow
        // The stroke's middle lies at 0.35 on the centre line and slants to 0.7 at the strip's
        // edges. With its half width of 0.14 it covers 0.21 to 0.84, so it never touches the seam
        // where fmod wraps and the picture repeats cleanly.
        float chevron = std::abs(along - 0.35f - 0.35f * across);
        // Multiplying by the 32 pixels of one arrow turns the fraction into the pixel distance
        // Coverage expects; the half width is 0.14 * 32 = 4.48 pixels.
        float arrow = Coverage((chevron - 0.14f) * kWidth / 2.0f);
        float body = 0.5f + 0.5f * arrow;
        // Between the arrows the strip keeps half strength, and the square term fades it towards
        // both edges. Halfway out, a solid arrow has an alpha of 0.75, stored as 191.
        return Rgba{255, 255, 255, Byte(body * (1 - across * across))};
    });
}

// A ring with four ticks pointing at its centre: a target sight.
std::string WeakPointPng() {
    constexpr int kSize = 128;
    return PngBytes(kSize, kSize, [](float x, float y) {
        float dx = x - kSize / 2.0f, dy = y - kSize / 2.0f;
        float radius = std::sqrt(dx * dx + dy * dy);
        // Spans radii 40 to 52, which leaves a clear margin inside the picture's half size of 64.
        float ring = Coverage(std::abs(radius - 46.0f) - 6.0f);
        bool onAxis = std::min(std::abs(dx), std::abs(dy)) < 4.0f;
        // Each tick runs from radius 20 to the ring's inner edge at 40 and is 8 pixels wide. Its
        // ends are softened, while its sides are cut hard by the onAxis test.
        float tick = onAxis ? Coverage(std::abs(radius - 30.0f) - 10.0f) : 0.0f;
        float dot = Coverage(radius - 7.0f);
        // The maximum rather than a sum keeps soft edges that overlap from adding up to a brighter
        // seam.
        return Rgba{255, 255, 255, Byte(std::max({ring, tick, dot}))};
    });
}

Json EnemyCanvasPrefabJson() {
    Json marker;
    marker["name"] = "WeakPoint";
    marker["components"] = Json::array({Component("RectTransform", {{"sizeDelta", Json::array({72, 72})}}),
                                        Component("Image", {{"color", Color(1, 0.18f, 0.12f, 0.95f)},
                                                            {"raycastTarget", false},
                                                            {"sprite", "Enemies/WeakPointMarker"}}),
                                        Component("EnemyWeakPointUi", Json::object())});
    Json canvas;
    canvas["name"] = "EnemyCanvas";
    canvas["components"] = Json::array({Component("Canvas", {{"sortingOrder", 5}})});
    canvas["children"] = Json::array({marker});
    return canvas;
}

Json EnemyAttackColliderPrefabJson() {
    Json volume;
    volume["name"] = "EnemyAttackCollider";
    volume["tag"] = "EnemyAttack";
    // A trigger on a kinematic body without gravity detects overlaps but is neither pushed nor
    // dropped by the physics, so its place is set from outside.
    volume["components"] =
        Json::array({Component("SphereCollider", {{"isTrigger", true}, {"radius", 0.12}}),
                     Component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}),
                     Component("ColliderEvent", Json::object())});
    return volume;
}

// Blood: drops of every size that fly on with the blow, slow in the air, and lie on the ground
// as splats that soak away; a critical blow throws twice as much, further.
Json BloodBurst(const std::string& name, int count, float speed, float size) {
    Json blood = Burst(name, {{"material", "Materials/EffectParticle"},
                              {"burstCount", count},
                              {"startLifetime", 1.6},
                              {"startSpeed", Round(speed)},
                              {"speedVariation", 0.65},
                              {"spreadAngle", 70},
                              {"gravityModifier", 1},
                              {"drag", 0.6},
                              {"stretch", 0.05},
                              {"startColor", Color(0.58f, 0.01f, 0.03f, 0.95f)},
                              {"endColor", Color(0.36f, 0, 0.02f, 0.8f)},
                              {"startSize", Round(size)},
                              {"endSize", Round(size * 0.6f)},
                              {"sizeVariation", 0.7},
                              {"collideWithGround", true},
                              {"settleTime", 1.4},
                              {"castShadows", false},
                              {"stopAction", 2}});
    // Placed under the hips of an enemy that faces its attacker: turned round, the blood flies
    // on with the blow, a little upwards.
    blood["euler"] = Vec(-15, 180, 0);
    return blood;
}

Json BloodsRedPrefabJson() {
    return BloodBurst("Bloods_Red", 56, 2.6f, 0.09f);
}

Json BloodsCriticalPrefabJson() {
    return BloodBurst("Bloods_Critical", 120, 3.8f, 0.12f);
}

// Sparks: bright streaks that slow quickly and die out before they land.
Json SparksHitPrefabJson() {
    return Burst("SparksHit", {{"material", "Materials/EffectParticle"},
                               {"burstCount", 40},
                               {"startLifetime", 0.4},
                               {"startSpeed", 7},
                               {"speedVariation", 0.5},
                               {"spreadAngle", 80},
                               {"gravityModifier", 0.6},
                               {"drag", 2.5},
                               {"stretch", 0.08},
                               {"startColor", Color(1, 0.95f, 0.65f, 1)},
                               {"endColor", Color(1, 0.45f, 0.1f, 0)},
                               {"startSize", 0.05},
                               {"endSize", 0},
                               {"sizeVariation", 0.5},
                               {"castShadows", false},
                               {"stopAction", 2}});
}

}  // namespace contentgen
