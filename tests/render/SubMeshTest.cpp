/*
 * Follows sub-meshes from index data to pixels: how a mesh keeps their triangle ranges, how a
 * MeshRenderer holds its list of materials, and which material each drawn part gets. TwoQuadMesh
 * builds the shared test shape, and Unlit makes materials whose colour reaches the frame without
 * lighting, so pixels can be compared exactly.
 */
#include "PixelTest.h"

using namespace engine;

namespace {

// A quad facing a camera that looks along +Z, wound clockwise as seen from it.
void AppendQuad(std::vector<Vector3>& vertices, std::vector<int>& triangles, float left, float right) {
    // Read before the insert: indices count through the shared vertex list, so the second quad
    // starts at 4 and its triangles become 4, 5, 6 and 6, 7, 4.
    int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {{left, -1, 0}, {left, 1, 0}, {right, 1, 0}, {right, -1, 0}});
    triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

// Two quads side by side, the left one in sub-mesh 0 and the right one in sub-mesh 1.
std::shared_ptr<Mesh> TwoQuadMesh() {
    std::vector<Vector3> vertices;
    std::vector<int> left, right;
    AppendQuad(vertices, left, -2.0f, -0.2f);
    AppendQuad(vertices, right, 0.2f, 2.0f);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    // Must come before the triangles of sub-mesh 1, because SetTriangles throws for an index at or
    // past the count.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(left, 0);
    mesh->SetTriangles(right, 1);
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Material> Unlit(Color color) {
    auto material = std::make_shared<Material>("Unlit");
    material->shader = ShaderKind::Unlit;
    material->color = color;
    return material;
}

}  // namespace

TEST(SubMeshTest, SubMeshesAreRangesOfOneIndexListThatMoveWhenAnEarlierOneChanges) {
    auto mesh = TwoQuadMesh();
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->subMesh(1).firstIndex, 6);
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{4, 5, 6, 6, 7, 4}));

    // Three indices replace six, so sub-mesh 1 moves from 6 to 3 while its vertex indices stay as
    // they were, and the whole list holds 3 + 6 = 9.
    mesh->SetTriangles({0, 1, 2}, 0);
    EXPECT_EQ(mesh->subMesh(1).firstIndex, 3) << "the later sub-mesh follows";
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{4, 5, 6, 6, 7, 4}));
    EXPECT_EQ(mesh->triangles().size(), 9u) << "triangles() holds every sub-mesh";
    EXPECT_EQ(mesh->Clone()->GetTriangles(1), mesh->GetTriangles(1));

    EXPECT_THROW(mesh->SetTriangles({0, 1, 2}, 2), std::out_of_range);
    EXPECT_THROW(mesh->GetTriangles(-1), std::out_of_range);
    EXPECT_THROW(mesh->SetSubMeshCount(0), std::invalid_argument);

    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2})) << "shrinking drops the removed triangles";
    mesh->SetSubMeshCount(3);
    EXPECT_TRUE(mesh->GetTriangles(2).empty());
    mesh->Clear();
    EXPECT_EQ(mesh->subMeshCount(), 1);
}

TEST(SubMeshTest, MaterialsListKeepsTheFirstAsTheSharedMaterial) {
    Scene scene{"materials"};
    auto* renderer = GameObject::Create("Two", &scene)->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->materialCount(), 0);
    auto red = Unlit(Color::red()), green = Unlit(Color::green());
    renderer->SetSharedMaterials({red, green});
    EXPECT_EQ(renderer->sharedMaterial(), red);
    EXPECT_EQ(renderer->materialCount(), 2);

    std::vector<std::shared_ptr<Material>> own = renderer->materials();
    ASSERT_EQ(own.size(), 2u);
    // Shared pointers compare by address, so this asks for a different object, while the next line
    // asks for the same colour.
    EXPECT_NE(own[1], green) << "own copies of every material";
    EXPECT_EQ(own[1]->color, Color::green());
    EXPECT_EQ(renderer->materials(), own) << "made on first access only";
    EXPECT_EQ(renderer->material(), own[0]);
}

class SubMeshPixelTest : public PixelTest {};

TEST_F(SubMeshPixelTest, EachSubMeshIsDrawnWithItsOwnMaterial) {
    Camera* camera = AddCamera(Vector3::zero(), Vector3::zero());
    MeshRenderer* renderer = AddMesh(TwoQuadMesh(), {0, 0, 5}, Color::white(), "TwoQuads");
    renderer->SetSharedMaterials({Unlit(Color::red()), Unlit(Color::green())});
    PixelFrame frame = Render();
    SaveForViewing();

    // The quads span x from -2 to -0.2 and from 0.2 to 2, so -1 and 1 lie well inside them and 0
    // falls into the gap.
    Color32 left = frame.at(camera->WorldToScreenPoint({-1, 0, 5}));
    Color32 right = frame.at(camera->WorldToScreenPoint({1, 0, 5}));
    Color32 gap = frame.at(camera->WorldToScreenPoint({0, 0, 5}));
    EXPECT_EQ(left, Color32(255, 0, 0, 255));
    EXPECT_EQ(right, Color32(0, 255, 0, 255));
    EXPECT_EQ(gap, Color32(background));

    renderer->SetSharedMaterials({Unlit(Color::red())});
    frame = Render();
    Color32 fallback = frame.at(camera->WorldToScreenPoint({1, 0, 5}));
    EXPECT_NE(fallback, Color32(background)) << "a sub-mesh without a material of its own is still drawn";
    // The red material would give 255 and 0 here, while equal channels fit a white surface at any
    // brightness. The check above is needed too, since a grey background would also pass this one.
    EXPECT_EQ(fallback.r, fallback.g) << "in the plain white default, not the first material";
}
