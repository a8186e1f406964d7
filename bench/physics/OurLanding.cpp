/*
 * Builds the floor and the flung ragdolls as game objects in a scene of its own, then lets the
 * engine's physics world step them. The constructor does all the set-up, so a timed Step holds
 * only the world's step. Poses are read back from the bodies' transforms.
 */
#include <memory>
#include <vector>

#include "LandingScenes.h"
#include "RagdollScene.h"
#include "TestRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class OurLanding : public LandingScene {
public:
    explicit OurLanding(int ragdolls) : scene_("peer bench") {
        RegisterPhysicsTypes();
        auto* floor = GameObject::Create("Floor", &scene_);
        floor->transform()->SetPosition({0, -0.5f * ragdollscene::kFloorThickness, 0});
        // The size is in full lengths, so lowering the centre by half the thickness puts the top
        // at y = 0.
        floor->AddComponent<BoxCollider>()->size = {ragdollscene::kFloorSize, ragdollscene::kFloorThickness,
                                                    ragdollscene::kFloorSize};
        for (int i = 0; i < ragdolls; ++i) {
            ragdolls_.push_back(TestRagdoll::Build(scene_, ragdollscene::FeetOf(i)));
            for (Rigidbody* body : ragdolls_.back().bodies)
                body->SetVelocity(ragdollscene::FlingOf(i));
        }
        world_ = &PhysicsWorld::For(scene_);
        // Builds the simulation objects, as a level's first frame does: set-up, not stepping.
        world_->SyncTransforms();
    }

    int ragdollCount() const override { return static_cast<int>(ragdolls_.size()); }
    void Step() override { world_->Step(ragdollscene::kFixedStep); }
    // The bodies must be in TestRagdollBones() order, because the caller matches poses to bones by
    // index.
    void PosesOf(int ragdoll, std::vector<BonePose>& poses) const override {
        poses.clear();
        for (Rigidbody* body : ragdolls_[static_cast<size_t>(ragdoll)].bodies)
            poses.push_back({body->transform()->rotation(), body->transform()->position()});
    }

private:
    // Declared first, so it is destroyed after the ragdolls' list of body pointers.
    Scene scene_;
    std::vector<TestRagdoll> ragdolls_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace

std::unique_ptr<LandingScene> MakeOurLanding(int ragdolls) {
    return std::make_unique<OurLanding>(ragdolls);
}
