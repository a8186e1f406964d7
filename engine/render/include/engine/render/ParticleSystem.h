#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleStopAction { None, Disable, Destroy };

// A burst effect (blood, sparks): Play emits burstCount particles at once from the object's
// position into a cone around its forward direction; each lives startLifetime seconds, falls
// with gravity and blends its colour and size from the start to the end values over its life.
// Particles are camera-facing discs drawn in world space. A burst leaves from where its object
// stands at the burst's first simulated step, so an effect instantiated and then placed (the
// usual way) bursts at its place, not at the template's. A burst takes the scale of its object
// then: a burst at scale 0.25 is the same spray a quarter the size (discs, speed and fall alike).
class ParticleSystem : public Renderer {
public:
    int burstCount = 30;
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    // Half-angle of the emission cone in degrees (180: all directions).
    float spreadAngle = 25.0f;
    // Times 9.81 m/s² downwards.
    float gravityModifier = 1.0f;
    Color startColor = Color::white();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float startSize = 0.1f;
    float endSize = 0.0f;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // 0: a different sequence on every Play, from a sequence of seeds that SeedSequence restarts.
    std::uint32_t randomSeed = 0;

    static void DescribeType(TypeBuilder<ParticleSystem>& t) {
        t.Field("burstCount", &ParticleSystem::burstCount)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Within(0.0, kMaxContentSeconds)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
            .Field("stopAction", &ParticleSystem::stopAction)
            .Field("randomSeed", &ParticleSystem::randomSeed);
    }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        // The object's scale at emission.
        float scale = 1.0f;
    };

    // Emits a new burst (particles still alive stay); until its first step it follows its object.
    void Play();
    // Stops and removes the particles.
    void Stop();
    // Restarts the sequence that the seeds of systems without their own come from: a caller that
    // restarts it before a run of its own sees the same sprays every time.
    static void SeedSequence(std::uint32_t seed);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the particles by dt seconds; the render system calls it once per frame.
    void Simulate(float dt);

    Bounds bounds() const override;
    void CollectDraws(DrawList& list, const ViewInfo& view) override;

protected:
    void OnEnable() override;

private:
    void Emit();
    void PlaceBurst();
    void Finish();
    Vector3 RandomDirection();

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool playing_ = false;
    // The latest burst, not yet simulated: its first particle and the seed that sprayed it.
    bool burstPending_ = false;
    size_t pendingStart_ = 0;
    std::uint32_t pendingSeed_ = 0;
};

}  // namespace engine
