// The binary form of the built clips: it loads into exactly the clip the text loads into, a broken
// one is refused naming the file and what is wrong, and the loader prefers it over the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "BinaryBytes.h"
#include "contentgen/ClipBinary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipBinary.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/assets/BinaryContent.h"
#include "engine/assets/Resources.h"
#include "engine/core/Serialization.h"
#include "flow/GameTypes.h"

using namespace engine;

namespace {

using test_bytes::PutF32;
using test_bytes::PutU32;
using test_bytes::ReadBytes;

// Compares the reader of binary clips with the reader of their JSON text and then feeds the binary
// reader damaged bytes. Built clips and one small clip held as text go through both readers and
// meet in ExpectSameClip, which compares keys bit for bit. The refusal test damages copies of one
// good binary and reseals those whose fault lies behind the checksum. The last test goes through
// Resources with a content root of its own, and it must unload before it swaps a file, since
// loaded assets are shared state.
template <typename Key>
bool SameKeys(const std::vector<Key>& a, const std::vector<Key>& b) {
    // The sizes are compared first so that memcmp can't read past the end of b, and empty vectors
    // skip it because their data() may be null. Padding inside Key would be compared too, so a key
    // type must have none.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Key)) == 0);
}

// Lengths are compared exactly, not within a tolerance. The checks are EXPECTs, so one run reports
// each bone that differs, not just the first.
void ExpectSameClip(const AnimationClip& a, const AnimationClip& b) {
    EXPECT_EQ(a.length(), b.length());
    EXPECT_EQ(a.isLooping(), b.isLooping());
    EXPECT_TRUE(SameKeys(a.rootPositionKeys(), b.rootPositionKeys())) << "root keys";
    for (int bone = 0; bone < kHumanBoneCount; ++bone) {
        auto id = static_cast<HumanBodyBones>(bone);
        EXPECT_TRUE(SameKeys(a.boneKeys(id), b.boneKeys(id))) << HumanBoneName(id);
    }
}

TEST(ClipBinary, TheBuiltClipsReadTheSameFromBothForms) {
    int clips = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Animations")) {
        std::string file = entry.path().string();
        // The size test must come first: size() is unsigned, and size() - 10 would wrap around on
        // a shorter path.
        if (file.size() < 10 || file.compare(file.size() - 10, 10, ".anim.json") != 0)
            continue;
        SCOPED_TRACE(file);
        // Cutting the ten characters of ".anim.json" leaves the shared stem, so "A.anim.json" is
        // paired with "A.animbin".
        std::filesystem::path binary = file.substr(0, file.size() - 10) + ".animbin";
        ASSERT_TRUE(std::filesystem::exists(binary));
        auto fromText = AnimationClip::FromJson(Json::parse(ReadBytes(file)), file);
        auto fromBinary = ReadClipBinary(ReadBytes(binary), binary.string());
        // Two empty clips would compare as equal, so the text form has to hold something first.
        ASSERT_GT(fromText->length(), 0.0f);
        ExpectSameClip(*fromText, *fromBinary);
        ++clips;
    }
    // Without a count, a folder with no clips in it would pass.
    EXPECT_GE(clips, 6);
}

// Euler keys, a given rotation that is not of unit length, and a length beyond the last key.
const char* kSmallClip = R"({
  "length": 2, "loop": true,
  "root": [{"time": 0, "position": [0, 1, 0]}, {"time": 1, "position": [0, 1.5, 0.25]}],
  "bones": {"Hips": [{"time": 0, "euler": [0, 90, 0]}, {"time": 0.5, "rotation": [0, 0, 0, 2]}],
            "LeftUpperArm": [{"time": 1.5, "euler": [10, 20, 30]}]}
})";

TEST(ClipBinary, ASmallClipReadsTheSameFromBothForms) {
    std::string binary = contentgen::ClipBinaryFromText(kSmallClip, "Small");
    ExpectSameClip(*AnimationClip::FromJson(Json::parse(kSmallClip), "Small"),
                   *ReadClipBinary(binary, "Small"));
}

// Makes the header fit the changed payload again, so that the reader gets past the checksum to the
// check a case is after.
void Reseal(std::string& bytes) {
    test_bytes::Reseal(bytes, clip_binary::kHeaderSize);
}

TEST(ClipBinary, ABrokenFileIsRefusedNamingTheFileAndTheProblem) {
    // The small clip's payload: two root keys, then "Hips" (4 bytes) with two keys.
    const size_t root = clip_binary::kHeaderSize, hips = root + 2 * 16, hipsKeys = hips + 4 + 4 + 4;
    struct Case {
        const char* what;
        std::function<void(std::string&)> breakIt;
        const char* message;
    };
    // The change runs before the reseal, and it is captured by copy because the returned function
    // outlives the parameter.
    auto resealed = [](std::function<void(std::string&)> change) {
        return [change](std::string& b) {
            change(b);
            Reseal(b);
        };
    };
    // With the 32-byte header, root is 32, hips is 64 and hipsKeys is 76, so the name "Hips"
    // starts at 68 and its key count at 72. The first key's time becomes 1.0 in the order case,
    // which puts it after the second key at 0.5.
    const Case cases[] = {
        {"cut inside the header", [](std::string& b) { b.resize(20); }, "shorter than the 32-byte header"},
        {"another format", [](std::string& b) { b[1] = 'X'; }, "does not start with \"SSAC\""},
        {"a later version", [](std::string& b) { PutU32(b, 4, 2); }, "version 2"},
        {"a changed byte", [](std::string& b) { b[b.size() - 2] ^= 4; }, "checksum does not match"},
        {"cut short", resealed([](std::string& b) { b.resize(b.size() - 8); }), "the file ends at byte"},
        {"data after the last bone", resealed([](std::string& b) { b.append(4, '\0'); }),
         "data after the last bone"},
        {"a key count far too big", resealed([&](std::string& b) { PutU32(b, hips + 8, 0x7fffffff); }),
         "inside 2147483647 keys"},
        {"an unknown bone", resealed([&](std::string& b) { b[hips + 4] = 'X'; }),
         "unknown humanoid bone \"Xips\""},
        {"keys out of order", resealed([&](std::string& b) { PutF32(b, hipsKeys, 1.0f); }), "bones.Hips:"},
        {"a rotation of zero length", resealed([&](std::string& b) {
             // A bone key takes 20 bytes, a time and four rotation floats. The second key starts
             // at 96, so this clears the floats at 100, 104, 108 and 112 and leaves its time
             // alone.
             for (size_t i = 1; i <= 4; ++i)
                 PutF32(b, hipsKeys + 20 + 4 * i, 0.0f);
         }),
         "zero length"},
        {"a negative length", resealed([](std::string& b) { PutF32(b, 12, -1.0f); }), "length:"},
    };
    const std::string whole = contentgen::ClipBinaryFromText(kSmallClip, "Small");
    // The undamaged bytes must load, or the refusals below could come from the clip itself.
    ASSERT_NO_THROW(ReadClipBinary(whole, "Animations/Small.animbin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = whole;
        c.breakIt(bytes);
        try {
            ReadClipBinary(bytes, "Animations/Small.animbin");
            // Reached only when nothing was thrown. The failure is recorded and the loop goes on
            // to the next case.
            ADD_FAILURE() << "read without an error";
        } catch (const ContentError& error) {
            std::string message = error.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(message.rfind("Animations/Small.animbin: broken binary clip: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(ClipBinary, TheLoaderPrefersTheBinaryAndFallsBackToTheText) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("slowstrike-clipbinary-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Animations");
    RegisterGameTypes();
    Resources::SetContentRoot(root);
    // The two forms differ on purpose: the text doesn't loop and the binary does, so isLooping()
    // tells which one was read.
    const char* other = R"({"length": 3, "loop": false})";
    std::ofstream(root / "Animations/A.anim.json") << other;
    std::ofstream(root / "Animations/A.animbin", std::ios::binary)
        << contentgen::ClipBinaryFromText(kSmallClip, "A");
    auto clip = Resources::Load<AnimationClip>("Animations/A");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isLooping()) << "read from the binary";
    EXPECT_EQ(clip->path(), "Animations/A");

    // Without this, the next Load could hand back the clip already in memory and never look at the
    // changed file.
    Resources::UnloadAll();
    // Opening the stream empties the old binary. The four bytes left are a right signature with
    // the rest of the header cut off.
    std::ofstream(root / "Animations/A.animbin", std::ios::binary) << "SSAC";
    clip = Resources::Load<AnimationClip>("Animations/A");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isLooping()) << "read from the text";
    EXPECT_EQ(clip->length(), 3.0f);
    Resources::UnloadAll();
    std::filesystem::remove_all(root);
}

}  // namespace
