/*
 * Draws lines and trails as flat ribbons and checks their colours at points along their length.
 * The line tests use a texture that is half black and half white, so a pixel tells which part of
 * the texture lies there. The trail tests move an object through the frame loop, because a trail
 * grows from the positions its object passes frame by frame.
 */
#include "PixelTest.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

class RibbonTest : public PixelTest {
protected:
    // Left half black, right half white, sampled without filtering.
    static std::shared_ptr<Texture2D> HalfBlackTexture() {
        auto texture = std::make_shared<Texture2D>(2, 1);
        texture->SetPixel(0, 0, Color32(0, 0, 0, 255));
        texture->SetPixel(1, 0, Color32(255, 255, 255, 255));
        // Blending between the two pixels would give grey near the border, and the exact
        // comparisons with 0 and 255 would fail.
        texture->filterMode = FilterMode::Point;
        texture->Apply();
        return texture;
    }

    LineRenderer* AddLine(Vector3 from, Vector3 to) {
        auto* object = GameObject::Create("Line", &scene);
        auto* line = object->AddComponent<LineRenderer>();
        line->SetPositions({from, to});
        line->startWidth = line->endWidth = 1.0f;
        auto material = std::make_shared<Material>("LineMaterial");
        // Unlit keeps the texture's values unchanged in the frame, so no sun is needed.
        material->shader = ShaderKind::Unlit;
        material->mainTexture = HalfBlackTexture();
        line->SetSharedMaterial(material);
        return line;
    }
};

TEST_F(RibbonTest, LineTextureMovesWithTheOwnMaterialsOffset) {
    Camera* camera = AddCamera({0, 0, -5}, Vector3::zero());
    LineRenderer* line = AddLine({-2, 0, 0}, {2, 0, 0});
    // Taken before material() is called, to compare with later.
    std::shared_ptr<Material> shared = line->sharedMaterial();
    // The line runs from -2 to 2, so x = -1 lies at 0.25 of the texture, in the black half, and x
    // = 1 at 0.75, in the white one.
    Vector3 quarter = camera->WorldToScreenPoint({-1, 0, 0});
    Vector3 threeQuarters = camera->WorldToScreenPoint({1, 0, 0});

    PixelFrame before = Render();
    SaveForViewing("_before");
    EXPECT_EQ(before.at(quarter), Color32(0, 0, 0, 255));
    EXPECT_EQ(before.at(threeQuarters), Color32(255, 255, 255, 255));

    // material() gives this line its own copy. With the offset, 0.25 becomes 0.75 and turns white,
    // while 0.75 becomes 1.25, wraps round to 0.25 and turns black.
    line->material()->mainTextureOffset = {0.5f, 0.0f};
    PixelFrame after = Render();
    SaveForViewing("_after");
    EXPECT_EQ(after.at(quarter), Color32(255, 255, 255, 255));
    EXPECT_EQ(after.at(threeQuarters), Color32(0, 0, 0, 255));
    EXPECT_EQ(shared->mainTextureOffset, Vector2(0.0f, 0.0f)) << "the shared material stays as it was";
}

TEST_F(RibbonTest, TiledLineRepeatsItsTextureEveryWidth) {
    Camera* camera = AddCamera({0, 0, -5}, Vector3::zero());
    LineRenderer* line = AddLine({-2, 0, 0}, {2, 0, 0});
    line->textureMode = LineTextureMode::Tile;
    PixelFrame frame = Render();
    // 4 units long, 1 wide: four repeats, each black then white.
    for (float x : {-1.75f, -0.75f, 0.25f, 1.25f})
        EXPECT_EQ(frame.at(camera->WorldToScreenPoint({x, 0, 0})).r, 0);
    // The texture coordinate grows by 1 per unit: x = -1.75 is at 0.25, black, and x = -1.25 at
    // 0.75, white.
    for (float x : {-1.25f, -0.25f, 0.75f, 1.75f})
        EXPECT_EQ(frame.at(camera->WorldToScreenPoint({x, 0, 0})).r, 255);
}

class TrailTest : public PixelTest {
protected:
    TrailRenderer* AddTrail(Color start, Color end) {
        auto* object = GameObject::Create("Mover", &scene);
        object->transform()->SetPosition({-2, 0, 0});
        auto* trail = object->AddComponent<TrailRenderer>();
        trail->startWidth = trail->endWidth = 0.4f;
        trail->startColor = start;
        trail->endColor = end;
        // Far longer than the tests run, so no point expires unless a test shortens it.
        trail->time = 10.0f;
        return trail;
    }
    // Moves the object by step along +X each frame for frames frames, through the frame loop.
    void MoveFrames(Transform* mover, Vector3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The object moves before the frame runs, so that frame's update already sees the new
            // position.
            mover->SetPosition(mover->position() + step);
            loop.RunFrame(1.0f / 60.0f);
        }
    }
};

TEST_F(TrailTest, TrailBehindAMovingObjectFadesToItsEndColour) {
    Camera* camera = AddCamera({0, 0, -5}, Vector3::zero());
    TrailRenderer* trail = AddTrail(Color::red(), Color::blue());
    // From here on the loop renders in each frame. ReadBack then takes the last of them, where
    // Render would draw another.
    RegisterRender(loop, *renderer);
    // 40 steps of 0.1 bring the object from -2 to 2.
    MoveFrames(trail->transform(), {0.1f, 0, 0}, 40);
    PixelFrame frame = ReadBack();
    SaveForViewing();

    // The start colour is at the object and the end colour at the oldest point. At 1.9 about 2.5
    // percent of the way is done, so red is near 249; the middle has about half of each.
    Color32 head = frame.at(camera->WorldToScreenPoint({1.9f, 0, 0}));
    Color32 middle = frame.at(camera->WorldToScreenPoint({0.0f, 0, 0}));
    Color32 tail = frame.at(camera->WorldToScreenPoint({-1.85f, 0, 0}));
    EXPECT_GT(head.r, 230);
    EXPECT_LT(head.b, 25);
    EXPECT_GT(tail.b, 230);
    EXPECT_LT(tail.r, 25);
    EXPECT_NEAR(middle.r, 128, 20);
    EXPECT_NEAR(middle.b, 128, 20);
    // Nothing ahead of the object.
    EXPECT_EQ(frame.at(camera->WorldToScreenPoint({2.3f, 0, 0})), Color32(background));
}

TEST_F(TrailTest, TransparentEndColourFadesIntoTheBackground) {
    Camera* camera = AddCamera({0, 0, -5}, Vector3::zero());
    TrailRenderer* trail = AddTrail(Color::white(), Color(1, 1, 1, 0));
    RegisterRender(loop, *renderer);
    MoveFrames(trail->transform(), {0.1f, 0, 0}, 40);
    PixelFrame frame = ReadBack();
    Color32 nearTail = frame.at(camera->WorldToScreenPoint({-1.85f, 0, 0}));
    Color32 nearHead = frame.at(camera->WorldToScreenPoint({1.85f, 0, 0}));
    // A little white is left this close to the end, hence the tolerance of 12.
    EXPECT_NEAR(nearTail.r, Color32(background).r, 12);
    EXPECT_GT(nearHead.r, 240);
}

TEST_F(TrailTest, PointsExpireAfterTheTrailTimeAndClearForgetsThem) {
    AddCamera({0, 0, -5}, Vector3::zero());
    TrailRenderer* trail = AddTrail(Color::white(), Color::white());
    trail->time = 0.25f;
    // Smaller than the step of 0.1, so each frame of movement can add a point.
    trail->minVertexDistance = 0.05f;
    RegisterRender(loop, *renderer);
    MoveFrames(trail->transform(), {0.1f, 0, 0}, 30);
    // A quarter second at 60 frames per second keeps about 15 points.
    EXPECT_NEAR(trail->positionCount(), 15, 1);
    // The object ends at x = 1, so the furthest of 15 points 0.1 apart lies near -0.4, beyond the
    // bound of -0.6. Had nothing expired, the trail would still begin near -1.9.
    EXPECT_GT(trail->GetPosition(0).x, -2.0f + 0.1f * 14);

    trail->emitting = false;
    // 20 frames last a third of a second, longer than the trail time, so the old points run out
    // while no new ones are added.
    MoveFrames(trail->transform(), {0.0f, 0, 0}, 20);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    MoveFrames(trail->transform(), {0.1f, 0, 0}, 5);
    EXPECT_GT(trail->positionCount(), 0);
    trail->Clear();
    // Clear works at once, without waiting for another frame.
    EXPECT_EQ(trail->positionCount(), 0);
}
