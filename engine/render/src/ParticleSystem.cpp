/*
 * Emits, moves and draws bursts of particles as camera-facing quads. Play emits a burst at once,
 * so there is something to draw before the first step; the next Simulate replaces it with one from
 * the object's current transform, then moves and ages the particles. When the last one expires,
 * Finish applies the stop action. CollectDraws only reads the particles and adds them to the draw
 * list as one streamed item.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

constexpr std::uint32_t kFirstSeed = 0x9e3779b9u;
std::uint32_t seedCounter = kFirstSeed;

// Unsigned arithmetic wraps around on overflow, so the sequence is repeatable from a given
// starting value.
std::uint32_t NextSeed() {
    seedCounter = seedCounter * 1664525u + 1013904223u;
    return seedCounter;
}

}  // namespace

void ParticleSystem::SeedSequence(std::uint32_t seed) {
    seedCounter = seed;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake && !playing_)
        Play();
}

void ParticleSystem::Play() {
    pendingSeed_ = randomSeed != 0 ? randomSeed : NextSeed();
    // Marks where the new burst starts, so PlaceBurst replaces only that and leaves particles of
    // earlier bursts in flight.
    pendingStart_ = particles_.size();
    burstPending_ = true;
    random_.seed(pendingSeed_);
    playing_ = true;
    Emit();
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
    burstPending_ = false;
}

void ParticleSystem::PlaceBurst() {
    // The same seed sprays the same directions, now from the object's current place and scale.
    particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(pendingStart_), particles_.end());
    random_.seed(pendingSeed_);
    Emit();
    burstPending_ = false;
}

Vector3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap of the cone around local +Z.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Drawing the cosine evenly, not the angle, spreads directions evenly by area. At 60 degrees
    // cosMax is 0.5, so cosTheta runs from 1 down to 0.5; at 180 it reaches -1 and covers the full
    // sphere.
    float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    float cosTheta = 1.0f - unit(random_) * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = unit(random_) * 2.0f * Mathf::PI;
    Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    return transform()->rotation() * local;
}

void ParticleSystem::Emit() {
    Vector3 origin = transform()->position();
    Vector3 lossy = transform()->lossyScale();
    float scale = (std::fabs(lossy.x) + std::fabs(lossy.y) + std::fabs(lossy.z)) / 3.0f;
    for (int i = 0; i < burstCount; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = RandomDirection() * (startSpeed * scale);
        // The floor keeps the division by lifetime in CollectDraws from having a zero divisor.
        particle.lifetime = std::max(startLifetime, 1e-3f);
        particle.scale = scale;
        particles_.push_back(particle);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_)
        return;
    if (burstPending_)
        PlaceBurst();
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    for (Particle& particle : particles_) {
        // Gravity is scaled like the launch speed, so a burst on a larger object traces the same
        // shape, only bigger.
        particle.velocity += gravity * (particle.scale * dt);
        particle.position += particle.velocity * dt;
        particle.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (particles_.empty())
        Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the stop action, so that OnEnable can play again when the object is
    // reactivated.
    playing_ = false;
    if (stopAction == ParticleStopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy)
        Object::Destroy(gameObject());
}

Bounds ParticleSystem::bounds() const {
    Bounds box(transform()->position(), Vector3::zero());
    for (const Particle& particle : particles_)
        box.Encapsulate(particle.position);
    box.Expand(std::max(startSize, endSize));
    return box;
}

void ParticleSystem::CollectDraws(DrawList& list, const ViewInfo& view) {
    if (particles_.empty())
        return;
    std::uint32_t firstIndex = static_cast<std::uint32_t>(list.indices.size());
    Vector3 toCamera = -view.cameraForward;
    Vector3 right = Vector3::Cross(Vector3::up(), view.cameraForward).normalized();
    // Looking straight up or down makes the cross product vanish; without a substitute the quads
    // would collapse to nothing.
    if (right == Vector3::zero())
        right = Vector3::right();
    Vector3 up = Vector3::Cross(view.cameraForward, right).normalized();
    for (const Particle& particle : particles_) {
        float life = particle.age / particle.lifetime;
        float half = Mathf::Lerp(startSize, endSize, life) * 0.5f * particle.scale;
        Color color = Color::Lerp(startColor, endColor, life);
        std::uint32_t base = list.BeginStreamed();
        const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vector2& c : corners)
            list.vertices.push_back({particle.position + (right * c.x + up * c.y) * half,
                                     toCamera,
                                     {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f},
                                     color});
        // Two triangles share the diagonal: with base 8 they are 8, 9, 10 and 8, 10, 11.
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    DrawItem& item = list.AddStreamed(firstIndex, &drawMaterial(ShaderKind::Unlit));
    item.lit = false;
    item.transparent = true;
    item.roundSprite = true;
    item.castShadows = false;
    item.receiveShadows = false;
}

}  // namespace engine
