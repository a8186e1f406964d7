// The fighter as the player sees it, rendered offscreen with its handle canvas: the handles on
// their bones, and a foot in mid-drag with its trail. The pictures go to a folder under /tmp named
// after the test, for a person to look at.
#include <unistd.h>
#include <filesystem>

#include "FighterFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiSystem.h"
#include "input/RaycastUtil.h"

using engine::Color32;
using engine::HumanBodyBones;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class FighterPictureTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        context = std::make_shared<engine::OffscreenContext>(engine::PixelSize{kWidth, kHeight});
        renderer = std::make_unique<engine::RenderSystem>(context);
        engine::RegisterRender(loop, *renderer);
        ui = engine::RegisterUi(loop, *renderer);
        StageScene();
        player->StartLevel(*data);
        Frames(3);
        OpenPosing();
    }
    void TearDown() override {
        scene.Clear();
        ui.reset();
        renderer.reset();
        engine::Input::Reset();
        FighterTest::TearDown();
    }

    // A floor to stand on and a sun, seen from in front of the fighter and to its left.
    void StageScene() {
        GameObject* floor = GameObject::Create("Floor", &scene);
        floor->transform()->SetLocalScale({20, 1, 20});
        floor->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            Resources::Load<engine::Mesh>("Meshes/Plane"));
        floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            Resources::Load<engine::Material>("Materials/Ground"));
        GameObject* sun = GameObject::Create("Sun", &scene);
        sun->transform()->SetEulerAngles({50, 150, 0});
        sun->AddComponent<engine::Light>()->shadowStrength = 0.6f;
        camera->transform()->SetPosition({1.6f, 1.45f, 2.9f});
        camera->transform()->LookAt({0, 0.9f, 0});
        camera->backgroundColor = {0.55f, 0.68f, 0.8f, 1};
    }

    std::filesystem::path Save(const std::string& name) {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("slowstrike-fighter-pictures-" +
             (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid())));
        std::filesystem::create_directories(folder);
        std::filesystem::path file = folder / (name + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(file.string()));
        return file;
    }
    std::vector<Color32> Pixels() {
        std::vector<Color32> pixels;
        engine::PixelSize size;
        EXPECT_TRUE(renderer->ReadPixels(pixels, size));
        EXPECT_EQ(size.width, kWidth);
        return pixels;
    }
    static Color32 At(const std::vector<Color32>& pixels, Vector3 screen) {
        int x = std::clamp(static_cast<int>(screen.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(screen.y), 0, kHeight - 1);
        return pixels[static_cast<size_t>(y) * kWidth + x];
    }
    // Counts pixels in a square around a screen point that pass a test.
    template <typename Test>
    static int CountAround(const std::vector<Color32>& pixels, Vector3 centre, int radius, Test test) {
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (test(At(pixels, centre + Vector3(static_cast<float>(dx), static_cast<float>(dy), 0))))
                    ++count;
        return count;
    }
    // The idle ring is drawn in black; nothing else in the picture comes near it.
    static bool Dark(Color32 c) { return c.r + c.g + c.b < 90; }
    static bool White(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool Green(Color32 c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 40; }

    std::shared_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiSystem> ui;
};

TEST_F(FighterPictureTest, HandlesSitOnTheirBones) {
    player->SetIkUi(PlayerIkType::Head, true);
    Frames(1);
    Save("fighter_handles");
    std::vector<Color32> pixels = Pixels();
    for (PlayerIkType type : {PlayerIkType::Head, PlayerIkType::LeftHand, PlayerIkType::RightHand,
                              PlayerIkType::LeftLeg, PlayerIkType::RightLeg}) {
        PlayerIkUi* handle = Handle(type);
        Vector3 bone = camera->WorldToScreenPoint(handle->ikTransform()->boneTransform()->position());
        // The idle ring is white with a dark outline on both edges; its band lies up to 20 pixels
        // out from the bone on screen (less where rings drawn close together shrink apart).
        int ring = CountAround(pixels, bone, 21, White) - CountAround(pixels, bone, 8, White);
        EXPECT_GT(ring, 100) << handle->gameObject()->GetName() << " has no ring around its bone";
        int outline = CountAround(pixels, bone, 23, Dark) - CountAround(pixels, bone, 8, Dark);
        EXPECT_GT(outline, 40) << handle->gameObject()->GetName() << "'s ring has no outline";
        // Inside the ring the body shows through.
        EXPECT_LT(CountAround(pixels, bone, 8, White), 60) << handle->gameObject()->GetName();
    }
}

TEST_F(FighterPictureTest, DraggedFootLeavesATrailBehindIt) {
    data->user->testIkTrail = true;
    Transform* foot = Bone(HumanBodyBones::LeftFoot);
    PlayerIkUi* ui = Handle(PlayerIkType::LeftLeg);
    PlayerIkTransform* target = Target(PlayerIkType::LeftLeg);
    Vector3 start = camera->WorldToScreenPoint(foot->position());
    Vector3 end = camera->WorldToScreenPoint({0.05f, 1.05f, 0.65f});
    engine::Input::PointerMove(-1, {start.x, start.y});
    Press(PlayerIkType::LeftLeg);
    player->SetTrail(*data, PlayerIkType::LeftLeg, true);

    // Posing runs in slow motion, so the trail keeps the whole sweep.
    Time::timeScale = data->level->constants.defaultSlowTimeScale;
    std::vector<Vector3> path;
    constexpr int kSteps = 24;
    for (int step = 1; step <= kSteps; ++step) {
        Vector3 pointer = Vector3::Lerp(start, end, static_cast<float>(step) / kSteps);
        engine::Input::PointerMove(-1, {pointer.x, pointer.y});
        ui->OnDrag();
        Ray ray = camera->ScreenPointToRay(pointer);
        target->SetPosition(RaycastUtil::Plane(ray.origin, ray.direction, {0, 0, 0}, {1, 0, 0}));
        path.push_back(target->transform()->position());
        Frames(1);
    }
    Save("fighter_drag_trail");
    std::vector<Color32> pixels = Pixels();
    ASSERT_TRUE(target->trailRenderer());
    EXPECT_GT(target->trailRenderer()->positionCount(), kSteps / 2);
    // The held handle is lit green on the target, and the trail runs back along the sweep.
    Vector3 held = camera->WorldToScreenPoint(target->transform()->position());
    EXPECT_GT(CountAround(pixels, held, 22, Green), 200);
    // The ribbon fades out toward its tail, so look along its newer two thirds, behind the handle.
    int trailPoints = 0, looked = 0;
    for (size_t i = path.size() / 3; i + 3 < path.size(); ++i, ++looked)
        if (CountAround(pixels, camera->WorldToScreenPoint(path[i]), 3, Green) > 0)
            ++trailPoints;
    EXPECT_GE(trailPoints, looked * 3 / 4) << "the trail follows the limb's path";
    EXPECT_LT(Vector3::Distance(foot->position(), target->transform()->position()), 0.05f);
}

}  // namespace
