// The generated characters and the first level load through Resources with every game type
// registered, and behave as staged: humanoids in their idle, a kinematic ragdoll on the grunt.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/camera/SmoothPath.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/ik/IkSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Time.h"
#include "flow/GameTypes.h"
#include "level/Level.h"

using namespace engine;

namespace {

// Loads generated prefabs through Resources and checks them both as stored and in motion. The
// fixture registers the game types and empties the asset cache, and the tests then fetch a
// prefab's root through Template. The character, IK weight and ragdoll tests read that root
// directly. The other two make a scene active, register the systems they need on a FrameLoop,
// instantiate a copy and step it at 60 frames a second. They clear the active scene at the end
// because the scene is a local of the test.
class ContentLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is kept outside the fixture, so frames run by an earlier test would otherwise carry
        // over.
        Time::Reset();
        RegisterGameTypes();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        // Drops what earlier tests in the same process loaded, so that each test reads from the
        // content root set above.
        Resources::UnloadAll();
    }
    void TearDown() override { Resources::UnloadAll(); }

    // Gives the prefab's own root, not a copy, or null when nothing loads. Tests must not change
    // it, and the pointer is good only while the prefab stays loaded, which TearDown ends.
    static GameObject* Template(const std::string& path) {
        auto prefab = Resources::Load<Prefab>(path);
        return prefab ? prefab->root() : nullptr;
    }
};

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(ContentLoadTest, CharactersAreSkinnedHumanoidsPlayingTheIdle) {
    for (const char* path : {"Players/Fighter", "Enemies/Grunt"}) {
        SCOPED_TRACE(path);
        GameObject* root = Template(path);
        ASSERT_TRUE(root);
        auto* animator = root->GetComponentInChildren<Animator>();
        ASSERT_TRUE(animator);
        EXPECT_TRUE(animator->isHuman());
        ASSERT_TRUE(animator->clip);
        EXPECT_TRUE(animator->clip->isLooping());
        EXPECT_TRUE(animator->playOnEnable);
        for (int index = 0; index < kHumanBoneCount; ++index) {
            auto bone = static_cast<HumanBodyBones>(index);
            // UpperChest is the one bone a character may leave unmapped; a gap anywhere else fails
            // with the bone's name.
            if (bone != HumanBodyBones::UpperChest) {
                EXPECT_TRUE(animator->GetBoneTransform(bone)) << HumanBoneName(bone) << " is not mapped";
            }
        }

        auto skins = root->GetComponentsInChildren<SkinnedMeshRenderer>(true);
        // The grunt wears its gear as a second skinned part over the body.
        ASSERT_EQ(skins.size(), std::string(path) == "Enemies/Grunt" ? 2u : 1u);
        // The first skin stands for the body. The grunt's second part is counted above, but its
        // mesh is not looked at here.
        const SkinnedMeshRenderer& skin = *skins[0];
        ASSERT_TRUE(skin.sharedMesh);
        const Mesh& mesh = *skin.sharedMesh;
        // Bind poses and bones are matched by index, so the two lists must be equally long;
        // likewise the mesh needs one weight entry for each vertex.
        EXPECT_EQ(mesh.bindposes().size(), skin.bones.size());
        EXPECT_EQ(mesh.boneWeights().size(), static_cast<size_t>(mesh.vertexCount()));
        for (const auto& bone : skin.bones)
            EXPECT_TRUE(bone) << "a skin bone names nothing";
        EXPECT_TRUE(skin.sharedMaterial());
        EXPECT_NEAR(mesh.bounds().min().y, 0.0f, 1e-3f) << "feet on the floor";
        // The tolerance lets the top of the mesh lie between 1.72 and 1.78.
        EXPECT_NEAR(mesh.bounds().max().y, 1.75f, 0.03f) << "about 1.75 m tall";
    }
}

TEST_F(ContentLoadTest, FighterCarriesTheFullBodyIkAtWeightZero) {
    GameObject* root = Template("Players/Fighter");
    ASSERT_TRUE(root);
    auto solvers = root->GetComponentsInChildren<FullBodyBipedIk>(true);
    ASSERT_EQ(solvers.size(), 1u);
    FullBodyBipedIk& ik = *solvers[0];
    // The solver has to find the same animator that plays the idle, or it would work on another
    // skeleton.
    EXPECT_EQ(ik.FindHumanoid(), root->GetComponentInChildren<Animator>());
    // The weights are compared with exactly zero, since even a small one would let the solver pull
    // the pose away from the animation.
    for (int e = 0; e < kBipedEffectorCount; ++e) {
        const FullBodyEffector& effector = ik.solver.effector(static_cast<BipedEffector>(e));
        EXPECT_EQ(effector.positionWeight, 0.0f) << BipedEffectorName(static_cast<BipedEffector>(e));
        EXPECT_EQ(effector.rotationWeight, 0.0f) << BipedEffectorName(static_cast<BipedEffector>(e));
    }
}

TEST_F(ContentLoadTest, GruntHasAKinematicRagdollTiedToItsParents) {
    GameObject* root = Template("Enemies/Grunt");
    ASSERT_TRUE(root);
    auto bodies = root->GetComponentsInChildren<Rigidbody>(true);
    EXPECT_EQ(bodies.size(), 15u) << "trunk, head, and four parts of each limb down to hands and feet";
    for (Rigidbody* body : bodies) {
        EXPECT_TRUE(body->isKinematic) << body->gameObject()->GetName();
        auto* capsule = body->GetComponent<CapsuleCollider>();
        ASSERT_TRUE(capsule) << body->gameObject()->GetName();
        // Validate returns its complaint as text, so an empty string means it found nothing wrong,
        // and a failure prints the reason.
        EXPECT_EQ(capsule->Validate(), "") << body->gameObject()->GetName();
    }
    auto joints = root->GetComponentsInChildren<CharacterJoint>(true);
    // Bodies that form one tree have one joint fewer than bodies: 15 bodies need 14 joints.
    EXPECT_EQ(joints.size(), bodies.size() - 1) << "every body but the hips hangs on another";
    for (CharacterJoint* joint : joints) {
        EXPECT_EQ(joint->Validate(), "") << joint->gameObject()->GetName();
        // The search starts at the parent because the joint's own object carries a body too, and
        // it climbs past transforms that have none. The joint must connect to the nearest body
        // above it.
        Rigidbody* parentBody = joint->transform()->parent()->gameObject()->GetComponentInParent<Rigidbody>();
        EXPECT_EQ(joint->connectedBody.get(), parentBody) << joint->gameObject()->GetName();
    }
}

TEST_F(ContentLoadTest, LevelStagesTheFighterFacingEnemiesThatWalkUpAndTheIdleMoves) {
    Scene scene{"level"};
    // Instantiate is given no scene below, so the active one has to be set first.
    Scene::SetActive(&scene);
    FrameLoop loop{scene};
    RegisterPhysics(loop);
    RegisterAnimation(loop);
    RegisterIk(loop);
    GameObject* level = Instantiate(Template("Levels/Level01/Level"));
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->GetComponent<Level>());
    Transform* fighter = level->transform()->Find("Fighter");
    ASSERT_TRUE(fighter);
    EXPECT_EQ(fighter->position(), Vector3::zero());
    // A dot product above 0.999 allows a turn of about 2.5 degrees; the 0.99 used for the enemies
    // allows about 8.
    EXPECT_GT(Vector3::Dot(fighter->forward(), Vector3::forward()), 0.999f);
    for (const char* name : {"Striker", "ShieldBearer"}) {
        Transform* enemy = level->transform()->Find(name);
        ASSERT_TRUE(enemy) << name;
        EXPECT_GE(Vector3::Distance(enemy->position(), fighter->position()), 2.5f) << name << " starts away";
        EXPECT_GT(enemy->position().z, 1.0f) << name << " stands in front of the fighter";
        Vector3 toFighter = (fighter->position() - enemy->position()).normalized();
        EXPECT_GT(Vector3::Dot(enemy->forward(), toFighter), 0.99f) << name << " faces the fighter";
        // Its cart's path ends within striking distance.
        auto* path =
            level->transform()->Find(std::string("Paths/") + name)->GetComponent<engine::SmoothPath>();
        ASSERT_TRUE(path) << name;
        // MaxPos is the far end of the path. An enemy that starts at least 2.5 away and ends less
        // than 1 away has to close more than 1.5 of the distance.
        Vector3 end = path->EvaluatePosition(path->MaxPos());
        EXPECT_LT(Vector3::Distance(end, fighter->position()), 1.0f) << name;
    }

    Animator* animator = fighter->gameObject()->GetComponentInChildren<Animator>();
    ASSERT_TRUE(animator);
    Transform* hand = animator->GetBoneTransform(HumanBodyBones::LeftHand);
    Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
    Transform* toes = animator->GetBoneTransform(HumanBodyBones::LeftToes);
    // One frame must run before the bones are read, because until then they stand as the prefab
    // stored them and not in the idle.
    loop.RunFrame(1.0f / 60.0f);
    Vector3 breathedOut = head->position();
    EXPECT_GT(hand->position().y, 1.2f) << "the guard is up";
    EXPECT_GT(hand->position().z, 0.2f) << "the lead fist is in front";
    // Sixty steps make one second. An idle that repeated in exactly that time would bring the head
    // back to where it was and fail the breathing check.
    for (int frame = 0; frame < 60; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    Vector3 breathing = head->position();
    // Checked on its own so that a NaN from a solver shows up as such and not just as a failed
    // distance.
    EXPECT_TRUE(Finite(breathing));
    EXPECT_GT(Vector3::Distance(breathedOut, breathing), 0.005f) << "the idle breathes";
    EXPECT_LT(toes->position().y, 0.05f) << "the feet stay on the floor";
    EXPECT_LT(head->position().y, 1.62f) << "the knees are bent";
    Scene::SetActive(nullptr);
}

TEST_F(ContentLoadTest, FullBodyIkAtWeightZeroLeavesTheIdleAsAnimated) {
    Scene scene{"fighter"};
    Scene::SetActive(&scene);
    FrameLoop loop{scene};
    RegisterAnimation(loop);
    RegisterIk(loop);
    GameObject* fighter = Instantiate(Template("Players/Fighter"));
    ASSERT_TRUE(fighter);
    // Twenty frames, a third of a second, take the idle well past its first pose.
    for (int frame = 0; frame < 20; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    auto* skin = fighter->GetComponentsInChildren<SkinnedMeshRenderer>(true).at(0);
    // The positions are copied as values because the bones themselves are posed again below.
    std::vector<Vector3> solved;
    for (const auto& bone : skin->bones)
        solved.push_back(bone->position());
    // The same clip time again, without the solver's pass.
    fighter->GetComponentInChildren<Animator>()->StepAnimation(0.0f);
    // A step of zero poses the bones at the same clip time with no IK pass after it. Any gap
    // beyond 1e-4 is therefore the solver's doing and not the clip moving on.
    for (size_t i = 0; i < solved.size(); ++i)
        EXPECT_LT(Vector3::Distance(solved[i], skin->bones[i]->position()), 1e-4f)
            << skin->bones[i]->gameObject()->GetName();
    Scene::SetActive(nullptr);
}

}  // namespace
