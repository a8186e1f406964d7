// The game's fighter drawn by the real renderer, reaching far for a target with a rigid and with a bending
// trunk: the two frames side by side are the picture of what the bend is for.
#include <stb_image_write.h>

#include <filesystem>

#include "PixelTest.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/ik/FullBodyBipedIk.h"
#include "engine/ik/IkSystem.h"
#include "engine/render/Renderer.h"
#include "flow/GameTypes.h"

using namespace engine;

namespace {

using B = HumanBodyBones;

constexpr PixelSize kHalf{480, 600};

// One fighter as the game holds it once a hand handle is grabbed: every limb weight at 1 with its target
// where the bone was, the arms pulling by half, and then the left hand dragged far out.
struct Fighter {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    FullBodyBipedIk* ik = nullptr;

    Renderer* marker = nullptr;
    Vector3 target;

    Vector3 Bone(B bone) const { return animator->GetBoneTransform(bone)->position(); }
    // The head's solid sits above its joint.
    Vector3 HeadMiddle() const {
        Transform* head = animator->GetBoneTransform(B::Head);
        return head->position() + head->rotation() * Vector3(0.0f, 0.07f, 0.01f);
    }

    void Grab() {
        auto hold = [](FullBodyEffector& effector, Vector3 where, bool hand) {
            effector.position = where;
            effector.positionWeight = 1.0f;
            if (hand)
                effector.maintainRelativePositionWeight = 1.0f;
        };
        hold(ik->leftHandEffector(), Bone(B::LeftHand), true);
        hold(ik->rightHandEffector(), Bone(B::RightHand), true);
        hold(ik->leftFootEffector(), Bone(B::LeftFoot), false);
        hold(ik->rightFootEffector(), Bone(B::RightFoot), false);
        ik->leftArmChain().pull = 0.5f;
        ik->rightArmChain().pull = 0.5f;
    }
};

class IkPosePixelTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        RegisterGameTypes();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        context->SetSize(kHalf);
        Screen::SetPhysicalSize(kHalf.width, kHalf.height);
        RegisterAnimation(loop);
        RegisterIk(loop);
        background = Color(0.55f, 0.68f, 0.85f, 1.0f);
        camera = AddCamera({0, 1, 5}, {0, 1, 0});
        camera->fieldOfView = 40.0f;
        AddSun({50, -30, 0}, 0.8f);
        auto* ground = GameObject::Create("Ground", &scene);
        ground->transform()->SetLocalScale({20, 1, 20});
        ground->AddComponent<MeshFilter>()->SetSharedMesh(Resources::Load<Mesh>("Meshes/Plane"));
        ground->AddComponent<MeshRenderer>()->SetSharedMaterial(
            Resources::Load<Material>("Materials/Ground"));
    }
    void TearDown() override {
        Resources::UnloadAll();
        PixelTest::TearDown();
    }

    Fighter AddFighter(Vector3 position) {
        auto prefab = Resources::Load<Prefab>("Players/Fighter");
        EXPECT_TRUE(prefab);
        Fighter fighter;
        fighter.root = Instantiate(prefab->root());
        fighter.root->transform()->SetPosition(position);
        fighter.animator = fighter.root->GetComponentInChildren<Animator>();
        fighter.ik = fighter.root->GetComponentInChildren<FullBodyBipedIk>();
        return fighter;
    }

    struct Shot {
        PixelFrame frame;
        Vector3 head;  // where the middle of the head is on screen
    };

    // The frame of one fighter and its target alone, framed the same for each.
    Shot Shoot(const Fighter& fighter, const Fighter& other) {
        Vector3 at = fighter.root->transform()->position() + kLookAt;
        camera->transform()->SetPosition(at + kFromLookAt);
        camera->transform()->LookAt(at);
        Show(other, false);
        Shot shot{Render(), camera->WorldToScreenPoint(fighter.HeadMiddle())};
        Show(other, true);
        return shot;
    }
    static void Show(const Fighter& fighter, bool shown) {
        for (Renderer* renderer : fighter.root->GetComponentsInChildren<Renderer>())
            renderer->SetEnabled(shown);
        fighter.marker->SetEnabled(shown);
    }

    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() / "slowstrike-ik-pose-pixel";
    }

    // The two frames next to each other in one picture, rows from the top as images are stored.
    static void SaveSideBySide(const PixelFrame& left, const PixelFrame& right, const std::string& name) {
        const int width = left.size.width + right.size.width;
        const int height = left.size.height;
        std::vector<Color32> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool onLeft = x < left.size.width;
                Color32 c =
                    onLeft ? left.at(x, height - 1 - y) : right.at(x - left.size.width, height - 1 - y);
                // A dark seam between the two.
                if (x == left.size.width - 1 || x == left.size.width)
                    c = Color32(30, 30, 30, 255);
                pixels[static_cast<size_t>(y) * width + x] = c;
            }
        }
        std::filesystem::create_directories(Folder());
        ASSERT_TRUE(
            stbi_write_png((Folder() / name).string().c_str(), width, height, 4, pixels.data(), width * 4));
    }

    inline static const Vector3 kLookAt{-0.2f, 0.95f, 0.55f};
    inline static const Vector3 kFromLookAt{-3.9f, 0.35f, 0.9f};
    Camera* camera = nullptr;
};

// The fighter's orange, lit or in shade; the target's red has no green to speak of.
bool FighterColour(Color32 c) {
    return c.r > 40 && c.r > 1.4f * c.g && c.g > 1.8f * c.b + 5;
}
bool TargetColour(Color32 c) {
    return c.r > 60 && c.g < 0.3f * c.r && std::abs(c.g - c.b) < 20;
}

int Count(const PixelFrame& frame, bool (*looksLike)(Color32)) {
    int count = 0;
    for (Color32 c : frame.pixels)
        count += looksLike(c) ? 1 : 0;
    return count;
}

// How far the head stands out over the hips toward the target, along the ground.
float LeanToward(const Fighter& fighter, Vector3 target) {
    Vector3 hips = fighter.Bone(B::Hips);
    Vector3 toTarget = Vector3::ProjectOnPlane(target - hips, Vector3::up()).normalized();
    return Vector3::Dot(fighter.Bone(B::Head) - hips, toTarget);
}

TEST_F(IkPosePixelTest, AFarReachLeansTheBendingFighterInWhereTheRigidOneSlides) {
    Fighter rigid = AddFighter({-4.0f, 0, 0});
    Fighter bending = AddFighter({4.0f, 0, 0});
    rigid.ik->solver.StiffenTrunk();
    for (int frame = 0; frame < 20; ++frame)
        loop.RunFrame(1.0f / 60.0f);
    const Vector3 hipsAtGrab = rigid.Bone(B::Hips) - rigid.root->transform()->position();
    // Forward, a little to the fighter's left and below the shoulder: far beyond the arm.
    const Vector3 reach{-0.35f, 1.2f, 1.45f};
    for (Fighter* fighter : {&rigid, &bending}) {
        fighter->Grab();
        fighter->target = fighter->root->transform()->position() + reach;
        fighter->ik->leftHandEffector().position = fighter->target;
        fighter->marker =
            AddMesh(CreateSphereMesh(0.05f), fighter->target, Color(0.9f, 0.1f, 0.1f, 1), "Target");
    }
    loop.RunFrame(1.0f / 60.0f);

    const Shot rigidShot = Shoot(rigid, bending);
    const Shot bendingShot = Shoot(bending, rigid);
    SaveSideBySide(rigidShot.frame, bendingShot.frame, "ik-spine-bend.png");
    for (const Shot* shot : {&rigidShot, &bendingShot}) {
        EXPECT_GT(Count(shot->frame, FighterColour), 10000);
        EXPECT_GT(Count(shot->frame, TargetColour), 40);
        EXPECT_TRUE(FighterColour(shot->frame.at(shot->head))) << "the skin follows the solved head";
    }
    // The bending trunk leans the head out over the hips; the rigid one keeps it above them and slides the
    // hips instead.
    EXPECT_GT(LeanToward(bending, bending.target), LeanToward(rigid, rigid.target) + 0.15f);
    auto slide = [&](const Fighter& f) {
        return Vector3::Distance(f.Bone(B::Hips) - f.root->transform()->position(), hipsAtGrab);
    };
    EXPECT_LT(slide(bending), 0.7f * slide(rigid));
    EXPECT_LE(Vector3::Distance(bending.Bone(B::LeftHand), bending.target),
              Vector3::Distance(rigid.Bone(B::LeftHand), rigid.target) + 1e-3f);
}

}  // namespace
