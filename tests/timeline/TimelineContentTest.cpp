/*
 * Writes clip, timeline and level files into a temporary content root and checks what loading
 * makes of them. TimelineContent prepares the root for each test, WriteLevel fills the level
 * template with bindings, and LoadError turns a refused load into its message. One test loads a
 * good level, instantiates it and evaluates it at one moment. Two parameterised suites feed in
 * broken bindings and broken timelines and look for the pieces of text that lead to the mistake.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CaseName.h"
#include "StageFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Swings the arm to -60 degrees at 1 s and back at 2 s; the equal end keys let the loop close
// without a jump.
const char* kClip = R"({"loop": true, "bones": {"LeftUpperArm": [
    {"time": 0, "euler": [0, 0, 0]}, {"time": 1, "euler": [0, 0, -60]}, {"time": 2, "euler": [0, 0, 0]}]}})";

// Plays the clip for 4 s, twice its length, so it has to loop. The signal markers are listed out
// of time order.
const char* kTimeline = R"({"tracks": [
  {"name": "Enemy", "type": "Animation", "clips": [{"clip": "Anims/Wave", "start": 0, "duration": 4}],
   "markers": [{"time": 0.5, "signal": "Signal_Unrelated"}]},
  {"name": "EnemyMove", "type": "Transform",
   "keys": [{"time": 0, "position": [0, 0, 5], "euler": [0, 180, 0]}, {"time": 4, "position": [0, 0, 1]}]},
  {"name": "Sword", "type": "Activation", "ranges": [{"start": 1, "end": 3}]},
  {"name": "Shots", "type": "CameraShot", "shots": [{"camera": "CamA", "start": 0, "end": 2.5},
                                                    {"camera": "CamB", "start": 2, "end": 4}]},
  {"name": "Signals", "type": "Signal", "markers": [{"time": 2, "signal": "Signal_LeftHand"},
      {"time": 1, "signal": "Signal_Body"}, {"time": 3.5, "signal": "Signal_ClearLevel"}]}]})";

// The level template: %BINDINGS% is the director's bindings field.
const char* kLevel = R"({"name": "Level",
  "components": [{"type": "PlayableDirector", "fields": {"playableAsset": "Levels/L1/Timeline", "timeUpdateMode": 3
     %BINDINGS%}}],
  "children": [
    {"name": "Enemies", "children": [{"name": "Enemy", "components": [{"type": "Animator", "fields": {
        "bones": [{"bone": "Hips", "transform": {"ref": "Enemies/Enemy/Hips"}},
                  {"bone": "LeftUpperArm", "transform": {"ref": "Enemies/Enemy/Hips/Arm"}}]}}],
      "children": [{"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Arm"}]}]}]},
    {"name": "Sword"}, {"name": "Cameras", "children": [{"name": "CamA"}, {"name": "CamB"}]}]})";

// Begins with a comma because it continues the fields object in kLevel. The shots are bound by
// camera name, and the Signals track has no entry because it needs none.
const char* kGoodBindings = R"(, "bindings": [
  {"track": "Enemy", "object": {"ref": "Enemies/Enemy", "type": "Animator"}},
  {"track": "EnemyMove", "object": {"ref": "Enemies/Enemy"}},
  {"track": "Sword", "object": {"ref": "Sword"}},
  {"track": "CamA", "object": {"ref": "Cameras/CamA"}},
  {"track": "CamB", "object": {"ref": "Cameras/CamB"}}])";

class TimelineContent : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The test name and process id keep tests that run side by side apart. In a parameterised
        // test the name contains a slash, so the root lies one directory deeper;
        // create_directories in Write makes the whole path.
        root = std::filesystem::temp_directory_path() /
               ("slowstrike-timeline-" +
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid())));
        std::filesystem::remove_all(root);
        RegisterAssetLoaders();
        RegisterAnimationTypes();
        RegisterTimelineTypes();
        Resources::SetContentRoot(root);
        Write("Anims/Wave.anim.json", kClip);
        Write("Levels/L1/Timeline.timeline.json", kTimeline);
    }
    void TearDown() override {
        // Loaded assets are dropped before their files, so the next test, which may write other
        // text under the same paths, starts from its own files.
        Resources::UnloadAll();
        std::filesystem::remove_all(root);
        StageTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a load reads it.
        std::ofstream(file) << text;
    }
    void WriteLevel(const std::string& bindings) {
        std::string text = kLevel;
        // 10 is the length of %BINDINGS%. The marker must be present in the template, or replace
        // throws std::out_of_range. An empty string leaves the director without a bindings field.
        text.replace(text.find("%BINDINGS%"), 10, bindings);
        Write("Levels/L1/Level.prefab.json", text);
    }
    // Returns the message of a ContentError. Another kind of exception passes through and fails
    // the test, and a load that succeeds gives "no error", which lacks the expected file name and
    // so fails the caller's first check.
    std::string LoadError(const std::string& path) {
        try {
            Resources::Load(path);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "no error";
    }
    std::filesystem::path root;
};

TEST_F(TimelineContent, ALevelLoadsWithItsTimelineBoundByPathAndPlaysItInItsCopy) {
    WriteLevel(kGoodBindings);
    auto prefab = Resources::Load<Prefab>("Levels/L1/Level");
    ASSERT_TRUE(prefab);
    GameObject* copy = Instantiate(prefab->root(), nullptr);
    auto* director = copy->GetComponent<PlayableDirector>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->timeUpdateMode, DirectorUpdateMode::Manual);
    EXPECT_DOUBLE_EQ(director->duration(), 4.0);
    const TrackAsset* signals = director->playableAsset()->FindTrack("Signals");
    ASSERT_NE(signals, nullptr);
    // Index 1 is the marker at 2 s only if the track sorts by time: the file lists 2, 1, 3.5, so
    // unsorted it would be Signal_Body.
    EXPECT_EQ(signals->GetMarkers().at(1).signal, "Signal_LeftHand");
    EXPECT_DOUBLE_EQ(signals->GetMarkers().at(1).time, 2.0);

    // At 2.2 s the sword's range from 1 to 3 is open, and the enemy has gone 2.2 of the 4 units
    // from z = 5 to z = 1. Both shots cover this time; CamB, whose shot began later, is the one
    // expected on.
    director->SetTime(2.2);
    director->Evaluate();
    Transform* enemy = copy->transform()->Find("Enemies/Enemy");
    EXPECT_EQ(enemy->position(), Vector3(0, 0, 2.8f)) << "bindings point into the copy";
    EXPECT_TRUE(copy->transform()->Find("Sword")->gameObject()->activeSelf());
    EXPECT_FALSE(copy->transform()->Find("Cameras/CamA")->gameObject()->activeSelf());
    EXPECT_TRUE(copy->transform()->Find("Cameras/CamB")->gameObject()->activeSelf());
    // The first two keys cover 60 degrees in 1 s, so 0.2 s gives -12.
    EXPECT_NEAR(Quaternion::Angle(copy->transform()->Find("Enemies/Enemy/Hips/Arm")->localRotation(),
                                  Quaternion::Euler(0, 0, -12)),
                0.0f, 0.05f)
        << "the looping 2 s clip is 0.2 s into its second pass";
    // CamA was switched off in the copy, so a binding still pointing at the template would show
    // here.
    EXPECT_TRUE(prefab->root()->transform()->Find("Cameras/CamA")->gameObject()->activeSelf())
        << "the template is untouched";
}

// The what text names the case and appears in failures, bindings goes to WriteLevel, and every
// entry of messageParts must occur in the message, in whatever order.
struct BindingCase {
    const char* what;
    const char* bindings;
    std::vector<const char*> messageParts;
};

class BadBindings : public TimelineContent, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BadBindings, AreAContentErrorNamingTheObjectAndField) {
    const BindingCase& c = GetParam();
    WriteLevel(c.bindings);
    std::string message = LoadError("Levels/L1/Level");
    EXPECT_THAT(message, HasSubstr("Levels/L1/Level.prefab.json")) << c.what;
    for (const char* part : c.messageParts)
        EXPECT_THAT(message, HasSubstr(part)) << c.what;
}

// Apart from the first and last, each case changes one thing in a complete set of bindings, so the
// message can be tied to that change. The first leaves the other tracks unbound as well, yet the
// unresolved reference is what must be reported. With no bindings field at all, the message names
// playableAsset instead. The names from CaseName must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindings,
    ::testing::Values(
        BindingCase{"a reference to a missing object",
                    R"(, "bindings": [{"track": "Sword", "object": {"ref": "Props/Sword"}}])",
                    {"PlayableDirector.bindings[0].object", "Props/Sword"}},
        BindingCase{"a track without a binding",
                    R"(, "bindings": [
                      {"track": "Enemy", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "EnemyMove", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "CamA", "object": {"ref": "Cameras/CamA"}},
                      {"track": "CamB", "object": {"ref": "Cameras/CamB"}}])",
                    {"PlayableDirector.bindings", "Activation track \"Sword\"", "has no binding"}},
        BindingCase{"an animation track bound to an object without an animator",
                    R"(, "bindings": [
                      {"track": "Enemy", "object": {"ref": "Sword"}},
                      {"track": "EnemyMove", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "Sword", "object": {"ref": "Sword"}},
                      {"track": "CamA", "object": {"ref": "Cameras/CamA"}},
                      {"track": "CamB", "object": {"ref": "Cameras/CamB"}}])",
                    {"Animation track \"Enemy\"", "\"Sword\", which has no Animator"}},
        BindingCase{"a camera of a shot left unbound",
                    R"(, "bindings": [
                      {"track": "Enemy", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "EnemyMove", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "Sword", "object": {"ref": "Sword"}},
                      {"track": "CamA", "object": {"ref": "Cameras/CamA"}}])",
                    {"CameraShot track \"Shots\" camera \"CamB\"", "has no binding"}},
        BindingCase{"a binding that names no track",
                    R"(, "bindings": [
                      {"track": "Enemy", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "EnemyMove", "object": {"ref": "Enemies/Enemy"}},
                      {"track": "Sword", "object": {"ref": "Sword"}},
                      {"track": "CamA", "object": {"ref": "Cameras/CamA"}},
                      {"track": "CamB", "object": {"ref": "Cameras/CamB"}},
                      {"track": "Shield", "object": {"ref": "Sword"}}])",
                    {"binding \"Shield\" names no track"}},
        BindingCase{
            "no bindings at all", "", {"PlayableDirector.playableAsset", "has no binding \"Enemy\""}}),
    [](const auto& info) { return CaseName(info.param.what); });

// The json text is a whole timeline file, loaded directly, so a case needs no level and no
// bindings.
struct TimelineCase {
    const char* what;
    const char* json;
    std::vector<const char*> messageParts;
};

class BadTimelines : public TimelineContent, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(BadTimelines, AreAContentErrorNamingTheFileAndField) {
    const TimelineCase& c = GetParam();
    Write("Levels/L2/Timeline.timeline.json", c.json);
    std::string message = LoadError("Levels/L2/Timeline");
    EXPECT_THAT(message, HasSubstr("Levels/L2/Timeline.timeline.json")) << c.what;
    for (const char* part : c.messageParts)
        EXPECT_THAT(message, HasSubstr(part)) << c.what;
}

// Transform keys out of order, 1 after 2, are refused, while the out-of-order markers in kTimeline
// load. Indices start at 0, so the second track named A is tracks[1].
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTimelines,
    ::testing::Values(
        TimelineCase{"an unknown track type",
                     R"({"tracks": [{"name": "A", "type": "Audio"}]})",
                     {"tracks[0] \"A\".type", "unknown track type \"Audio\""}},
        TimelineCase{"a clip that does not exist",
                     R"({"tracks": [{"name": "A", "type": "Animation", "clips": [{"clip": "Anims/Nope"}]}]})",
                     {"tracks[0] \"A\".clips[0].clip", "\"Anims/Nope\" not found"}},
        TimelineCase{"transform keys out of order",
                     R"({"tracks": [{"name": "A", "type": "Transform",
                         "keys": [{"time": 2, "position": [0,0,0]}, {"time": 1, "position": [0,0,0]}]}]})",
                     {"tracks[0] \"A\".keys", "comes before"}},
        TimelineCase{
            "a range ending before it starts",
            R"({"tracks": [{"name": "A", "type": "Activation", "ranges": [{"start": 2, "end": 1}]}]})",
            {"ranges[0]", "ends before it starts"}},
        TimelineCase{"two tracks of one name",
                     R"({"tracks": [{"name": "A", "type": "Signal"}, {"name": "A", "type": "Signal"}]})",
                     {"tracks[1]", "a second track named \"A\""}},
        TimelineCase{
            "a marker without a time",
            R"({"tracks": [{"name": "A", "type": "Signal", "markers": [{"signal": "Signal_Body"}]}]})",
            {"markers[0].time", "missing"}}),
    [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
