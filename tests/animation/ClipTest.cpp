/*
 * Checks animation clips as data: sampling between keys, looping and clamping, rejection of bad
 * keys, and reading from JSON and content files. Sampling returns a pose in which rotations and
 * root position are optional, so a bone without keys can be told from one at zero rotation. Keys
 * set from code fail with invalid_argument, while the same kind of mistake in a file becomes a
 * content error naming file and field. No scene or animator is needed here.
 */
#include <unistd.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "CaseName.h"
#include "HumanoidFixture.h"
#include "engine/assets/Resources.h"

using namespace engine;
using B = HumanBodyBones;

namespace {

// One time to sample, with the arm angle expected there. The wave clip lasts 2 seconds and takes
// the arm from 0 to -60 degrees at 1 second and back to 0.
struct SampleCase {
    const char* what;
    bool loop;
    float time;
    float expectedArmZ;  // degrees of the left upper arm about Z
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, BlendsBetweenKeysAndWrapsOrClamps) {
    const SampleCase& c = GetParam();
    auto clip = MakeWaveClip(c.loop);
    HumanPose pose = clip->Sample(c.time);
    ASSERT_TRUE(pose.rotation(B::LeftUpperArm).has_value());
    Quaternion expected = Quaternion::Euler(0, 0, c.expectedArmZ);
    // Rotations are compared by the angle between them, in degrees, which leaves room for rounding
    // in the blend.
    EXPECT_NEAR(Quaternion::Angle(*pose.rotation(B::LeftUpperArm), expected), 0.0f, 0.05f) << c.what;
    EXPECT_FALSE(pose.rotation(B::RightUpperArm).has_value()) << "unkeyed bones stay unkeyed";
}

// Looping brings 2.5 back to 0.5 and -0.5 up to 1.5, both halfway between keys at -30 degrees.
// Without looping, 7 is held at 2 and -1 at 0, where the arm is at 0 degrees.
INSTANTIATE_TEST_SUITE_P(Cases, ClipSampling,
                         ::testing::Values(SampleCase{"on a key", true, 1.0f, -60.0f},
                                           SampleCase{"halfway between keys", true, 0.5f, -30.0f},
                                           SampleCase{"looping wraps past the end", true, 2.5f, -30.0f},
                                           SampleCase{"looping wraps a negative time", true, -0.5f, -30.0f},
                                           SampleCase{"non-looping clamps past the end", false, 7.0f, 0.0f},
                                           SampleCase{"non-looping clamps before the start", false, -1.0f,
                                                      0.0f}),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST(Clip, RootPositionIsLerpedAndLengthCoversTheKeys) {
    auto clip = MakeWaveClip();
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    HumanPose pose = clip->Sample(0.5f);
    ASSERT_TRUE(pose.rootPosition.has_value());
    EXPECT_EQ(*pose.rootPosition, Vector3(0, 0.95f, 0.05f));
}

TEST(Clip, AnEmptyClipSamplesNothingAndNeverDividesByZero) {
    AnimationClip clip;
    clip.SetLooping(true);
    // An empty clip has length 0, and wrapping a time by that length would divide by zero, so
    // local time is fixed at 0.
    EXPECT_FLOAT_EQ(clip.LocalTime(3.0f), 0.0f);
    HumanPose pose = clip.Sample(3.0f);
    EXPECT_FALSE(pose.rootPosition.has_value());
}

TEST(Clip, RejectsKeysOutOfOrderAndZeroRotations) {
    AnimationClip clip;
    // Sampling between neighbouring keys relies on ascending times, so 1.0 followed by 0.5 is
    // refused when the keys are set.
    EXPECT_THROW(clip.SetBoneKeys(B::Head, {{1.0f, {}}, {0.5f, {}}}), std::invalid_argument);
    // A quaternion of four zeros has no length to normalize by and describes no rotation.
    EXPECT_THROW(clip.SetBoneKeys(B::Head, {{0.0f, Quaternion(0, 0, 0, 0)}}), std::invalid_argument);
    EXPECT_THROW(clip.SetRootPositionKeys({{-1.0f, {}}}), std::invalid_argument);
}

// A JSON text that parses but makes no valid clip, with a part of the message that has to point at
// the mistake.
struct JsonCase {
    const char* json;
    const char* messagePart;
};

class ClipJsonErrors : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ClipJsonErrors, NameTheFileAndField) {
    // Parsing stands outside the try block: the texts are well-formed JSON, and the errors under
    // test come from reading the clip.
    Json json = Json::parse(GetParam().json);
    try {
        AnimationClip::FromJson(json, "Anims/Bad.anim.json");
        FAIL() << "expected a content error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Anims/Bad.anim.json"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().messagePart));
    }
}

// Test names are built from the message parts, so each part has to stay distinct from the others.
// An unknown field such as "speed" is refused rather than ignored, which brings typing mistakes to
// light.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipJsonErrors,
    ::testing::Values(
        JsonCase{R"({"bones": {"LeftWing": []}})", "unknown humanoid bone \"LeftWing\""},
        JsonCase{R"({"bones": {"Head": [{"time": 1, "euler": [0,0,0]}, {"time": 0, "euler": [0,0,0]}]}})",
                 "bones.Head"},
        JsonCase{R"({"bones": {"Head": [{"time": 0, "rotation": [0,0,0,0]}]}})", "bones.Head[0]"},
        JsonCase{R"({"bones": {"Head": [{"time": 0}]}})", "needs a \"rotation\" or an \"euler\""},
        JsonCase{R"({"root": [{"time": "soon", "position": [0,0,0]}]})", "root[0]"},
        JsonCase{R"({"length": -2})", "length"}, JsonCase{R"({"speed": 2})", "unknown field"}),
    [](const auto& info) { return CaseName(info.param.messagePart); });

TEST(Clip, LoadsFromContentByPath) {
    auto root =
        std::filesystem::temp_directory_path() / ("slowstrike-anim-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Anims");
    std::ofstream(root / "Anims/Nod.anim.json") << R"({"loop": true, "length": 1,
        "bones": {"Head": [{"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [30, 0, 0]}]}})";
    RegisterAnimationTypes();
    Resources::SetContentRoot(root);
    // The content path leaves out the ".anim.json" ending, and the clip reports the same short
    // path.
    auto clip = Resources::Load<AnimationClip>("Anims/Nod");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isLooping());
    EXPECT_EQ(clip->path(), "Anims/Nod");
    // Half a second lies midway between 0 and 30 degrees about X, which gives 15.
    EXPECT_NEAR(Quaternion::Angle(*clip->Sample(0.5f).rotation(B::Head), Quaternion::Euler(15, 0, 0)), 0.0f,
                0.05f);
    Resources::UnloadAll();
    std::filesystem::remove_all(root);
}

}  // namespace
