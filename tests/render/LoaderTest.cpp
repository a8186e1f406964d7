/*
 * Checks that textures, materials and meshes written to disk come back through Resources::Load
 * with the values in the files, and that broken files fail with an error naming the path and the
 * cause. LoaderTest gives each of its tests an empty content root, which the test fills with Write
 * or stbi_write_png before loading by a path without the extension. The content root and the
 * loaded assets are shared static state, so SetUp and TearDown both unload everything. The last
 * test stands outside that fixture and parses the materials in the game's own content folder.
 */
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <fstream>

#include "PixelTest.h"
#include "engine/assets/Resources.h"

using namespace engine;

// A private content folder with a texture, a material using it and a mesh.
class LoaderTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        // The test's name and the process id together keep the folder apart from those of tests
        // running at the same time in other processes, whose remove_all would otherwise delete
        // these files.
        root = std::filesystem::temp_directory_path() /
               ("slowstrike-render-" +
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid())));
        // A run that died before TearDown can leave its folder behind and process ids come round
        // again, so old files go first. A folder that does not exist is no error here.
        std::filesystem::remove_all(root);
        // Write cannot create folders, so each one a test writes into has to exist by now. The
        // first call creates the root as well.
        std::filesystem::create_directories(root / "Textures");
        std::filesystem::create_directories(root / "Materials");
        std::filesystem::create_directories(root / "Meshes");
        RegisterAssetLoaders();
        RegisterRenderLoaders();
        Resources::SetContentRoot(root);
        // The same path, such as "Meshes/Tri", can mean another file under another root, so
        // nothing loaded before the root changed may stay.
        Resources::UnloadAll();
    }
    // Undoes SetUp in reverse: assets are released while what PixelTest set up still stands.
    void TearDown() override {
        Resources::UnloadAll();
        std::filesystem::remove_all(root);
        PixelTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. A missing folder raises no exception; the test would notice it later
    // as a failed load.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }
    std::filesystem::path root;
};

TEST_F(LoaderTest, MaterialWithTextureAndMeshLoadByPath) {
    // 2x1: red on the left, green on the right; the PNG's first row is the top.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    // The last argument is the length of a row in bytes: 2 pixels times 4 channels is 8.
    ASSERT_TRUE(stbi_write_png((root / "Textures/RedGreen.png").string().c_str(), 2, 1, 4, pixels, 8));
    Write("Materials/Tile.mat.json",
          R"({"color": [1, 1, 1, 0.5], "mainTexture": "Textures/RedGreen", "mainTextureScale": [2, 1],
              "mainTextureOffset": [0.25, 0], "shader": "Unlit", "transparent": true})");
    Write("Meshes/Tri.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0, 1, 2]})");
    Write("Meshes/Box.mesh.json", R"({"primitive": "Cube"})");

    auto material = Resources::Load<Material>("Materials/Tile");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetName(), "Materials/Tile");
    EXPECT_EQ(material->shader, ShaderKind::Unlit);
    EXPECT_TRUE(material->transparent);
    EXPECT_EQ(material->mainTextureScale, Vector2(2, 1));
    ASSERT_TRUE(material->mainTexture);
    // With a single row this proves the order of the columns alone; the order of the rows is
    // checked with the 1x2 images below.
    EXPECT_EQ(material->mainTexture->GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(material->mainTexture->GetPixel(1, 0), Color32(0, 255, 0, 255));

    auto triangle = Resources::Load<Mesh>("Meshes/Tri");
    ASSERT_TRUE(triangle);
    // The file gives no normals, so they come from the winding: (0,1,0) cross (1,0,0) is (0,0,-1),
    // which points at a viewer looking along +Z.
    EXPECT_EQ(triangle->normals()[0], Vector3(0, 0, -1)) << "normals from the clockwise triangle";
    // Six faces with four corners each: corners are not shared between faces, since each face
    // needs its own normal there.
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Box")->vertexCount(), 24);
}

// Images decoded ahead on their thread load as they would have: the same pixels, rows from the
// bottom, the same error for a broken file; a file left out of the list loads as ever, and the
// path the content loader names (with its own spelling) finds the decoded image.
TEST_F(LoaderTest, ImagesDecodedAheadLoadAsTheFilesAre) {
    // 1x2: red at the top of the file, blue below.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(stbi_write_png((root / "Textures/Top.png").string().c_str(), 1, 2, 4, pixels, 4));
    ASSERT_TRUE(stbi_write_png((root / "Textures/Other.png").string().c_str(), 1, 2, 4, pixels, 4));
    Write("Textures/Broken.png", "not an image");
    // Top is listed with an extra "./" and later loaded without it, Broken cannot be decoded, None
    // does not exist and Other is left out. The call stands outside any try, so a bad file must
    // not throw here; its error belongs to the load.
    Texture2D::DecodeAhead(
        {root / "Textures/./Top.png", root / "Textures/Broken.png", root / "Textures/None.png"});

    for (const char* name : {"Textures/Top", "Textures/Other"}) {
        auto texture = Resources::Load<Texture2D>(name);
        ASSERT_TRUE(texture) << name;
        ASSERT_EQ(texture->width(), 1);
        ASSERT_EQ(texture->height(), 2);
        // Row 0 is the bottom of the texture, so it holds the blue pixel that comes second in the
        // file.
        EXPECT_EQ(texture->GetPixel(0, 0), Color32(0, 0, 255, 255)) << name;
        EXPECT_EQ(texture->GetPixel(0, 1), Color32(255, 0, 0, 255)) << name;
    }
    // FAIL records the failure and returns. An exception of a type other than ResourceError is not
    // caught here and fails the test too.
    try {
        Resources::Load<Texture2D>("Textures/Broken");
        FAIL() << "a broken image loaded";
    } catch (const ResourceError& error) {
        EXPECT_NE(std::string(error.what()).find("Broken.png"), std::string::npos) << error.what();
    }
    EXPECT_THROW(Texture2D::LoadImageFile(root / "Textures/None.png"), ResourceError);
    // Taken once: a second load of the same file decodes it afresh.
    Resources::UnloadAll();
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/Top")->GetPixel(0, 1), Color32(255, 0, 0, 255));
}

TEST_F(LoaderTest, SkinnedMeshKeepsWeightsAndBindPoses) {
    // Two bones: the root at the origin, the second one unit up; the top vertex is shared.
    Write("Meshes/Skin.mesh.json", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0, 1, 2],
        "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1]],
        "boneWeights": [[[0, 1]], [[0, 0.25], [1, 0.75]], [[0, 1]]]})");
    auto mesh = Resources::Load<Mesh>("Meshes/Skin");
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->bindposes().size(), 2u);
    // The sixteen numbers run column by column, so the translation is in the last four, 0, -1, 0,
    // 1. It is minus one because a bind pose undoes the bone's own place, one unit up.
    EXPECT_EQ(mesh->bindposes()[1].GetPosition(), Vector3(0, -1, 0)) << "translation in the last column";
    ASSERT_EQ(mesh->boneWeights().size(), 3u);
    // Each vertex has a list of [bone, weight] pairs. Vertex 1 has two, 0.25 for bone 0 and 0.75
    // for bone 1, and the slots after them must read as zero.
    const BoneWeight& shared = mesh->boneWeights()[1];
    EXPECT_EQ(shared.boneIndex[0], 0);
    EXPECT_EQ(shared.boneIndex[1], 1);
    EXPECT_FLOAT_EQ(shared.weight[1], 0.75f);
    EXPECT_FLOAT_EQ(shared.weight[2], 0.0f) << "unused influences weigh nothing";
}

// Each case writes one broken file and expects a ContentError whose text holds both the load path
// and a fragment of the reason. In D, for instance, index 1 lies outside a list of one vertex; in
// H, one weight entry stands against two vertices.
TEST_F(LoaderTest, BrokenFilesNameTheFileAndTheKey) {
    struct Case {
        const char* file;
        const char* text;
        const char* path;
        // Matched as a substring. Some begin in the middle of a quoted key, which is why they
        // contain a closing quote.
        const char* message;
    };
    for (const Case& c : {
             Case{"Materials/A.mat.json", R"({"colour": [1,1,1,1]})", "Materials/A", "colour"},
             Case{"Materials/B.mat.json", R"({"shader": "Toon"})", "Materials/B", "unknown shader \"Toon\""},
             Case{"Materials/C.mat.json", R"({"mainTexture": "Textures/None"})", "Materials/C", "not found"},
             Case{"Meshes/D.mesh.json", R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})", "Meshes/D",
                  "outside"},
             Case{"Meshes/E.mesh.json", R"({"primitive": "Torus"})", "Meshes/E", "unknown primitive"},
             Case{"Meshes/F.mesh.json", R"([1, 2])", "Meshes/F", "expected a JSON object"},
             Case{"Meshes/G.mesh.json", R"({"vertices": [[0,0,0]], "boneWeights": [[[0, 1]]]})", "Meshes/G",
                  "boneWeights[0]\": bone 0 has no bind pose"},
             Case{"Meshes/H.mesh.json",
                  R"({"vertices": [[0,0,0],[1,0,0]], "bindposes": [[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]],
                      "boneWeights": [[[0, 1]]]})",
                  "Meshes/H", "one entry per vertex (2)"},
             Case{"Meshes/I.mesh.json",
                  R"({"vertices": [[0,0,0]], "bindposes": [[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]],
                      "boneWeights": [[[0, 0.5]]]})",
                  "Meshes/I", "sum to 0.5"},
             Case{"Meshes/J.mesh.json", R"({"vertices": [[0,0,0]], "bindposes": [[1, 0, 0]]})", "Meshes/J",
                  "bindposes[0]\": needs 16 numbers"},
         }) {
        Write(c.file, c.text);
        try {
            Resources::Load(c.path);
            // ADD_FAILURE does not return as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& error) {
            std::string what = error.what();
            EXPECT_NE(what.find(c.path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(LoaderTest, ScreenshotIsAPngWithTheSkyOnTop) {
    Camera* camera = AddCamera({0, 2, -6}, {0, 0.5f, 0});
    AddMesh(CreatePlaneMesh(20.0f), Vector3::zero(), Color::white(), "Floor");
    AddMesh(CreateCubeMesh(), {0, 0.5f, 0}, Color(0.9f, 0.6f, 0.1f), "Crate");
    AddSun({50, 30, 0}, 0.8f);
    Render();
    std::string file = (root / "shot.png").string();
    ASSERT_TRUE(SaveScreenshot(file));
    SaveForViewing();

    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four bytes per pixel whatever the file stores; channels receives the
    // file's own count.
    unsigned char* png = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(width, 160);
    EXPECT_EQ(height, 120);
    Color32 sky = Color32(background);
    EXPECT_EQ(png[0], sky.r) << "the first row of the file is the top of the picture";
    EXPECT_EQ(png[2], sky.b);
    // Start of the last row: (120 - 1) * 160 * 4 = byte 76160.
    const unsigned char* bottom = png + static_cast<size_t>(height - 1) * width * 4;
    EXPECT_GT(bottom[0], 100) << "the floor at the bottom";
    // The checks since the null test are EXPECTs, which do not return, so the buffer is freed even
    // when one fails.
    stbi_image_free(png);
    (void)camera;
}

TEST(ContentMaterialsTest, EveryMaterialOfTheGameParses) {
    // Textures named by a material load through the content root.
    engine::Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    engine::RegisterRenderLoaders();
    std::filesystem::path folder = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Materials";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // Other files in the folder are passed over, and the iterator does not go down into
        // subfolders.
        if (!name.ends_with(".mat.json"))
            continue;
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NO_THROW(ParseMaterial(text, "Materials/" + name)) << name;
        ++count;
    }
    // Without this, a folder with no materials would pass. A missing folder fails earlier, when
    // the iterator throws.
    EXPECT_GT(count, 0);
}
