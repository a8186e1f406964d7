#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

constexpr std::uint32_t kFirstSeed = 0x9e3779b9u;
std::uint32_t seedCounter = kFirstSeed;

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
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < burstCount; ++i) {
        Particle particle;
        particle.position = origin;
        Vector3 direction = RandomDirection();
        float speed = startSpeed * (1.0f - Mathf::Clamp01(speedVariation) * unit(random_));
        particle.velocity = direction * (speed * scale);
        particle.size = 1.0f - Mathf::Clamp01(sizeVariation) * unit(random_);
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
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& particle : particles_) {
        if (particle.settled) {
            particle.settledAge += dt;
            continue;
        }
        particle.velocity = (particle.velocity + gravity * (particle.scale * dt)) * keep;
        particle.position += particle.velocity * dt;
        particle.age += dt;
        if (collideWithGround && particle.position.y <= groundHeight && particle.age < particle.lifetime)
            Land(particle);
    }
    std::erase_if(particles_, [this](const Particle& p) { return Dead(p); });
    if (particles_.empty())
        Finish();
}

// A drop that reaches the ground lies there, a little spread, at the colour it had.
void ParticleSystem::Land(Particle& particle) const {
    particle.position.y = groundHeight + 0.003f;
    particle.velocity = Vector3::zero();
    particle.settled = true;
}

bool ParticleSystem::Dead(const Particle& particle) const {
    return particle.settled ? particle.settledAge >= settleTime : particle.age >= particle.lifetime;
}

void ParticleSystem::Finish() {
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
    // Splats spread and fast particles stretch past their set size.
    box.Expand(std::max(startSize, endSize) * (2.5f + stretch * 10.0f));
    return box;
}

void ParticleSystem::AddQuad(DrawList& list, Vector3 centre, Vector3 right, Vector3 up, Vector3 normal,
                             Color color) const {
    std::uint32_t base = list.BeginStreamed();
    const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const Vector2& c : corners)
        list.vertices.push_back(
            {centre + right * c.x + up * c.y, normal, {c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f}, color});
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ParticleSystem::CollectDraws(DrawList& list, const ViewInfo& view) {
    if (particles_.empty())
        return;
    std::uint32_t firstIndex = static_cast<std::uint32_t>(list.indices.size());
    Vector3 toCamera = -view.cameraForward;
    Vector3 right = Vector3::Cross(Vector3::up(), view.cameraForward).normalized();
    if (right == Vector3::zero())
        right = Vector3::right();
    Vector3 up = Vector3::Cross(view.cameraForward, right).normalized();
    for (const Particle& particle : particles_) {
        float life = Mathf::Clamp01(particle.age / particle.lifetime);
        float half = Mathf::Lerp(startSize, endSize, life) * 0.5f * particle.scale * particle.size;
        Color color = Color::Lerp(startColor, endColor, life);
        if (particle.settled) {
            // A splat on the ground, spreading a little as it soaks away.
            float gone = Mathf::Clamp01(particle.settledAge / std::max(settleTime, 1e-3f));
            color.a *= 1.0f - gone;
            float spread = half * (1.6f + 0.6f * gone);
            AddQuad(list, particle.position, Vector3::right() * spread, Vector3::forward() * spread,
                    Vector3::up(), color);
            continue;
        }
        // Along the flight as the camera sees it, drawn longer the faster the particle goes.
        Vector3 along = up, across = right;
        float length = half;
        Vector3 flight =
            particle.velocity - view.cameraForward * Vector3::Dot(particle.velocity, view.cameraForward);
        if (stretch > 0.0f && flight.sqrMagnitude() > 1e-6f) {
            along = flight.normalized();
            across = Vector3::Cross(view.cameraForward, along).normalized();
            length = half * (1.0f + stretch * particle.velocity.magnitude());
        }
        AddQuad(list, particle.position, across * half, along * length, toCamera, color);
    }
    DrawItem& item = list.AddStreamed(firstIndex, &drawMaterial(ShaderKind::Unlit));
    item.lit = false;
    item.transparent = true;
    item.roundSprite = true;
    item.castShadows = false;
    item.receiveShadows = false;
}

}  // namespace engine
