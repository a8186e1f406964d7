// The binary form of the built meshes: it holds exactly what the text holds, a broken one is refused
// with a message naming the file and what is wrong, and the loader prefers it, falling back to the
// text (with a warning) when it is broken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "BinaryBytes.h"
#include "contentgen/MeshBinary.h"
#include "engine/assets/BinaryContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"
#include "engine/render/MeshBinary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Log.h"

using namespace engine;

namespace {

using test_bytes::PutF32;
using test_bytes::PutU32;
using test_bytes::ReadBytes;

// Bit for bit: the binary carries the text's floats exactly.
void ExpectSameMesh(const Mesh& a, const Mesh& b) {
    // Compares the raw bytes, so 0 and -0 count as different and equal NaN patterns as the same,
    // unlike ==. The sizes are compared first so that memcmp stays inside both arrays, and empty
    // arrays are settled before it because their data() may be null, which memcmp does not accept
    // even for a length of zero.
    auto same = [](const auto& x, const auto& y) {
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof x[0]) == 0);
    };
    EXPECT_TRUE(same(a.vertices(), b.vertices())) << "vertices";
    EXPECT_TRUE(same(a.normals(), b.normals())) << "normals";
    EXPECT_TRUE(same(a.uv(), b.uv())) << "uv";
    EXPECT_EQ(a.triangles(), b.triangles());
    EXPECT_TRUE(same(a.bindposes(), b.bindposes())) << "bind poses";
    // Fatal, because the loop indexes b with a's count. It leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(a.boneWeights().size(), b.boneWeights().size());
    for (size_t v = 0; v < a.boneWeights().size(); ++v) {
        EXPECT_EQ(a.boneWeights()[v].boneIndex, b.boneWeights()[v].boneIndex) << "vertex " << v;
        EXPECT_EQ(a.boneWeights()[v].weight, b.boneWeights()[v].weight) << "vertex " << v;
    }
    EXPECT_EQ(a.subMeshCount(), b.subMeshCount());
    EXPECT_EQ(a.bounds().center, b.bounds().center);
    EXPECT_EQ(a.bounds().extents, b.bounds().extents);
}

TEST(MeshBinary, TheBuiltMeshesReadTheSameFromBothForms) {
    for (const char* name : {"Meshes/Humanoid", "Meshes/EnemyGear"}) {
        SCOPED_TRACE(name);
        std::filesystem::path content(SLOWSTRIKE_CONTENT_DIR);
        std::string text = ReadBytes(content / (std::string(name) + ".mesh.json"));
        std::string binary = ReadBytes(content / (std::string(name) + ".meshbin"));
        std::shared_ptr<Mesh> fromText = ParseMesh(text, name);
        std::shared_ptr<Mesh> fromBinary = ReadMeshBinary(binary, name);
        // Two empty meshes would also compare as equal, so the built ones must first prove to have
        // real geometry and skinning.
        ASSERT_GT(fromText->vertexCount(), 100);
        ASSERT_FALSE(fromText->boneWeights().empty());
        ExpectSameMesh(*fromText, *fromBinary);
    }
}

// Two triangles on three bones, with uv and bone weights of one to three pairs.
const char* kSmallMesh = R"({
  "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [1, 1, 0.5]],
  "uv": [[0, 0], [0, 1], [1, 0], [1, 1]],
  "triangles": [0, 1, 2, 2, 1, 3],
  "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1],
                [1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1]],
  "boneWeights": [[[0, 1]], [[1, 0.5], [0, 0.5]], [[2, 1]], [[0, 0.25], [1, 0.25], [2, 0.5]]]
})";

// The text gives no normals and the binary payload has none either, so each reader computes its
// own. They must agree to the last bit, which holds only if both do the same arithmetic in the
// same order.
TEST(MeshBinary, ASmallMeshWithoutNormalsGetsTheSameComputedNormals) {
    std::string binary = contentgen::MeshBinaryFromText(kSmallMesh, "Small");
    ExpectSameMesh(*ParseMesh(kSmallMesh, "Small"), *ReadMeshBinary(binary, "Small"));
}

// Brings the checksum back in line after a deliberate edit. Without it the reader would stop at
// the checksum and never reach the check on the edited value.
void Reseal(std::string& bytes) {
    test_bytes::Reseal(bytes, mesh_binary::kHeaderSize);
}

// Each case damages a fresh copy of one good file and expects a ContentError that begins with the
// file name and contains the case's own fragment.
TEST(MeshBinary, ABrokenFileIsRefusedNamingTheFileAndTheProblem) {
    // The small mesh's payload: 4 vertices, 4 uv, 6 indices, 3 bind poses, 4 bone weights.
    const size_t uv = mesh_binary::kHeaderSize + 4 * 12, triangles = uv + 4 * 8,
                 bindposes = triangles + 6 * 4, weights = bindposes + 3 * 64;
    // With the 32-byte header the offsets come to 80 for uv, 112 for triangles, 136 for bind poses
    // and 328 for weights, and the file ends at 456. A weight record takes 32 bytes: four bone
    // indices, then four floats from byte 16.
    struct Case {
        const char* what;
        std::function<void(std::string&)> breakIt;
        const char* message;
    };
    // The expected messages also fix the order of the checks. The cases that drop or add bytes are
    // not resealed yet expect the complaint about counts, so the size must be compared before the
    // checksum. The flag case sets 8 on top of the bits in 7, and only 0x8 may be reported as
    // unknown. The lambdas with [&] read the offsets above, which outlive the array.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "shorter than the 32-byte header"},
        {"another format", [](std::string& b) { b[0] = 'X'; }, "does not start with \"SSMB\""},
        {"a later version", [](std::string& b) { PutU32(b, 4, 2); }, "version 2"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 4); }, "but its counts"},
        {"a byte too many", [](std::string& b) { b.push_back(0); }, "but its counts"},
        {"a count far too big", [](std::string& b) { PutU32(b, 8, 0xffffffffu); }, "but its counts"},
        {"an unknown flag", [](std::string& b) { PutU32(b, 20, 8 | 7); }, "unknown flags 0x8"},
        {"a changed byte", [](std::string& b) { b[b.size() - 1] ^= 1; }, "checksum does not match"},
        {"a vertex not a number",
         [](std::string& b) {
             // Four bytes into the payload is the y of vertex 0; one bad component is enough to
             // refuse the vertex.
             PutF32(b, mesh_binary::kHeaderSize + 4, NAN);
             Reseal(b);
         },
         "vertex 0 is not a finite number"},
        {"an infinite uv",
         [&](std::string& b) {
             // A uv takes 8 bytes, so this is the first component of uv 1. Infinity has to be
             // refused as well as NaN.
             PutF32(b, uv + 8, INFINITY);
             Reseal(b);
         },
         "uv 1 is not a finite number"},
        {"a triangle past the vertices",
         [&](std::string& b) {
             // The last of the six indices becomes 4, the first value past the valid range 0 to 3.
             PutU32(b, triangles + 5 * 4, 4);
             Reseal(b);
         },
         "outside the 4 vertices"},
        {"a negative triangle index",
         [&](std::string& b) {
             // These bits read as a signed index are -1, so a check against the vertex count alone
             // would let it through.
             PutU32(b, triangles, 0xffffffffu);
             Reseal(b);
         },
         "= -1 is outside"},
        {"a bone without a bind pose",
         [&](std::string& b) {
             // Overwrites the first bone index of vertex 0. Three bind poses allow 0 to 2, so 3 is
             // the smallest index too large.
             PutU32(b, weights, 3);
             Reseal(b);
         },
         "vertex 0 names bone 3, with 3 bind poses"},
        {"a negative weight",
         [&](std::string& b) {
             // Skips the record of vertex 0 and the four indices of vertex 1. The weights of
             // vertex 1 become -0.5 and 0.5, which also no longer sum to 1, so the sign has to be
             // checked before the sum.
             PutF32(b, weights + 32 + 16, -0.5f);
             Reseal(b);
         },
         "vertex 1 has a negative or non-finite weight"},
        {"weights not summing to 1",
         [&](std::string& b) {
             // Vertex 0 hangs on one bone with weight 1, so halving that weight leaves a sum of
             // 0.5.
             PutF32(b, weights + 16, 0.5f);
             Reseal(b);
         },
         "the weights of vertex 0 sum to 0.5"},
    };
    // The undamaged file must read without an error first; otherwise a refusal below would prove
    // nothing about the edit.
    const std::string whole = contentgen::MeshBinaryFromText(kSmallMesh, "Small");
    ASSERT_NO_THROW(ReadMeshBinary(whole, "Meshes/Small.meshbin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = whole;
        c.breakIt(bytes);
        try {
            ReadMeshBinary(bytes, "Meshes/Small.meshbin");
            // ADD_FAILURE does not return, so one case that is wrongly accepted does not hide the
            // others.
            ADD_FAILURE() << "read without an error";
        } catch (const ContentError& error) {
            std::string message = error.what();
            // rfind with a start of 0 can match only at the beginning, so this tests a prefix.
            EXPECT_EQ(message.rfind("Meshes/Small.meshbin: broken binary mesh: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// Found by the fuzzer: a whole header with every count zero copied "no floats" out of a null
// array, which the undefined-behaviour sanitizer stops on. It is an empty mesh.
TEST(MeshBinary, AFileOfNoVerticesReadsAsAnEmptyMesh) {
    // The file is a header alone, with counts and flags left at zero. The checksum is written
    // last, once the other fields are in place.
    std::string bytes(mesh_binary::kHeaderSize, '\0');
    bytes.replace(0, 4, "SSMB");
    PutU32(bytes, 4, 1);
    Reseal(bytes);
    std::shared_ptr<Mesh> mesh = ReadMeshBinary(bytes, "Meshes/Empty.meshbin");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_TRUE(mesh->triangles().empty());
}

// Four inputs the writer must turn down: a primitive named instead of listed vertices, a
// coordinate of 1e300 that exceeds the largest float (about 3.4e38), a vertex with two components,
// and text that is not JSON.
TEST(MeshBinary, TheWriterRefusesWhatHasNoBinaryForm) {
    for (const char* text : {R"({"primitive": "Cube"})", R"({"vertices": [[0, 0, 1e300]], "triangles": []})",
                             R"({"vertices": [[0, 0]], "triangles": []})", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(contentgen::MeshBinaryFromText(text, "Meshes/Bad.mesh.json"), std::runtime_error);
    }
}

// A content folder of the test's own holding one mesh in either or both forms.
class MeshBinaryLoadTest : public ::testing::Test {
protected:
    // The test name and process id keep tests that run at the same time in separate folders. The
    // log callback captures this fixture, so it must not stay subscribed beyond TearDown.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("slowstrike-meshbinary-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(getpid()));
        // Process ids are reused, so a folder left by an interrupted run may already exist under
        // this name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Meshes");
        RegisterAssetLoaders();
        RegisterRenderLoaders();
        Resources::SetContentRoot(root_);
        logId_ = Log::Subscribe([this](const std::string& line, const std::string&, LogType type) {
            if (type == LogType::Warning)
                warnings_.push_back(line);
        });
    }
    void TearDown() override {
        // Unsubscribed first, so that nothing logged during the cleanup reaches this fixture.
        Log::Unsubscribe(logId_);
        Resources::UnloadAll();
        std::filesystem::remove_all(root_);
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a test loads it. Binary mode keeps them untranslated.
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

    std::filesystem::path root_;
    std::vector<std::string> warnings_;
    int logId_ = 0;
};

const char* kOneTriangle = R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})";

TEST_F(MeshBinaryLoadTest, TheBinaryIsPreferredAndTheMeshIsReadOnce) {
    // The text holds another mesh than the binary, to tell which one was read.
    Write("Meshes/M.mesh.json", kOneTriangle);
    Write("Meshes/M.meshbin", contentgen::MeshBinaryFromText(kSmallMesh, "M"));
    auto mesh = Resources::Load<Mesh>("Meshes/M");
    ASSERT_TRUE(mesh);
    // Four vertices can only come from the binary; the text beside it has three.
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/M"), mesh) << "the cache hands out the one parsed mesh";
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(MeshBinaryLoadTest, ABrokenBinaryFallsBackToTheTextWithAWarning) {
    Write("Meshes/M.mesh.json", kOneTriangle);
    std::string binary = contentgen::MeshBinaryFromText(kSmallMesh, "M");
    // Half of the 456 bytes is 228: the header is whole, but the payload is shorter than its
    // counts say.
    Write("Meshes/M.meshbin", binary.substr(0, binary.size() / 2));
    auto mesh = Resources::Load<Mesh>("Meshes/M");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), 3);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("Meshes/M.meshbin: broken binary mesh"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("reading Meshes/M.mesh.json instead"), std::string::npos) << warnings_[0];
}

TEST_F(MeshBinaryLoadTest, ABrokenBinaryAloneIsAnErrorNamingTheFile) {
    // The right first four bytes and nothing more, with no text beside it to fall back on, so the
    // load has to throw.
    Write("Meshes/M.meshbin", "SSMB");
    try {
        Resources::Load<Mesh>("Meshes/M");
        FAIL() << "loaded a broken binary";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("Meshes/M.meshbin: broken binary mesh"), std::string::npos)
            << error.what();
    }
}

TEST_F(MeshBinaryLoadTest, ALoadedMeshIsSharedReadOnlyAndAFilterEditsItsOwnCopy) {
    Write("Meshes/M.meshbin", contentgen::MeshBinaryFromText(kSmallMesh, "M"));
    Write("Meshes/T.mesh.json", kOneTriangle);
    // M is read from the binary and T from the text, so both ways of loading must give a read-only
    // mesh.
    for (const char* path : {"Meshes/M", "Meshes/T"}) {
        SCOPED_TRACE(path);
        auto shared = Resources::Load<Mesh>(path);
        ASSERT_TRUE(shared);
        EXPECT_TRUE(shared->isReadOnly());
        EXPECT_THROW(shared->SetVertices({}), std::logic_error);
        EXPECT_THROW(shared->RecalculateNormals(), std::logic_error);
        EXPECT_THROW(shared->Clear(), std::logic_error);

        Scene scene("filters");
        MeshFilter* filter = GameObject::Create("Piece", &scene)->AddComponent<MeshFilter>();
        filter->SetSharedMesh(shared);
        // Asking the filter for mesh() gives it a copy of its own, and later calls return that
        // same copy, which is how the edit is read back below. The vertices are copied out,
        // changed and set as a whole.
        std::vector<Vector3> moved = filter->mesh()->vertices();
        moved[0] = {5, 5, 5};
        filter->mesh()->SetVertices(moved);
        EXPECT_NE(filter->mesh(), shared);
        EXPECT_EQ(filter->mesh()->vertices()[0], Vector3(5, 5, 5));
        EXPECT_EQ(shared->vertices()[0], Vector3(0, 0, 0)) << "the shared mesh is untouched";
    }
}

}  // namespace
