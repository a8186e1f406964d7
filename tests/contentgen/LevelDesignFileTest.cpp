// The level design files: what a good one becomes, and that each kind of mistake is refused with
// the file and the field to fix.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "CaseName.h"
#include "TempFolder.h"
#include "contentgen/JsonText.h"
#include "contentgen/LevelLayout.h"

namespace {

using contentgen::Json;

// Two enemies; the second leaves out its weak point and replay camera, the level its replay and
// ground material.
Json GoodDesign() {
    // Later tests count on these numbers. The second arrival, 3.7, has to stay after the first,
    // 1.5, and the order, 30, has to differ from the 40 that the refusal test gives its second
    // file.
    return Json::parse(R"({
      "order": 30,
      "enemies": [
        {"name": "Boxer", "template": "Striker", "move": "Punch", "start": [2, 0, 2.5], "end": [0.3, 0, 0.8],
         "arrival": 1.5, "slow": 0.07, "slowFrame": 28, "weakPoint": "LeftHand",
         "replayCamera": {"eye": [2.6, 1.5, -0.4], "target": [0.15, 1, 0.4], "fieldOfView": 40}},
        {"name": "Guard", "template": "ShieldBearer", "move": "Shield", "start": [-0.4, 0, 3.6],
         "end": [-0.2, 0, 0.9], "arrival": 3.7, "setIkDelay": 0.5, "slow": 0.08, "slowFrame": 14}
      ],
      "camera": {"eye": [-2.6, 3, -1.9], "target": [0, 0.8, 0.7], "fieldOfView": 48, "dolly": {"fraction": 0.2, "time": 1.6}},
      "light": {"sun": {"euler": [62, -60, 0], "color": [0.92, 0.96, 1], "intensity": 0.95}},
      "sky": {"style": "pale"},
      "ground": {"color": [0.42, 0.52, 0.4]}
    })");
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. A Json that holds a string is written in quotes: the "{" of the last refusal
// case is valid JSON, but not an object.
void Write(const std::filesystem::path& file, const Json& json) {
    std::ofstream(file) << json.dump(2);
}

TEST(LevelDesignFile, ReadsEveryFieldAndFillsWhatIsLeftOut) {
    TempFolder folder;
    Write(folder / "LevelGood.json", GoodDesign());
    contentgen::LevelDesign design = contentgen::ReadLevelDesignFile(folder / "LevelGood.json");

    // The design has no name field; the name is the file's, without its extension.
    EXPECT_EQ(design.name, "LevelGood");
    EXPECT_EQ(design.order, 30);
    ASSERT_EQ(design.enemies.size(), 2u);
    const contentgen::LevelEnemy& boxer = design.enemies[0];
    // The paths are built from short names: template "Striker" gives "Enemies/Striker", and move
    // "Punch" gives "Animations/EnemyPunch".
    EXPECT_EQ(boxer.prefab, "Enemies/Striker");
    EXPECT_EQ(boxer.action, "Animations/EnemyPunch");
    EXPECT_EQ(boxer.weakPoint, 3);  // LeftHand, as the Enemy behaviour numbers it
    // The time is the arrival plus the delay. This enemy gives no delay and gets 0.05, so 1.5
    // becomes 1.55; the guard below gives 0.5, so 3.7 becomes 4.2.
    EXPECT_FLOAT_EQ(boxer.setIkTime, 1.55f);
    EXPECT_FLOAT_EQ(boxer.replayCamera.fieldOfView, 40.0f);
    const contentgen::LevelEnemy& guard = design.enemies[1];
    EXPECT_EQ(guard.weakPoint, std::nullopt);
    EXPECT_FLOAT_EQ(guard.setIkTime, 4.2f);
    // A camera that is left out must be the one ReplayCameraFor works out for this enemy. One
    // coordinate stands for the whole camera here, as it does for the sky below.
    EXPECT_FLOAT_EQ(guard.replayCamera.eye.x, contentgen::ReplayCameraFor(guard).eye.x);
    EXPECT_FLOAT_EQ(design.shot.dollyIn, 0.2f);
    EXPECT_FLOAT_EQ(design.replayOverview.eye.x, -3.4f);  // on the play camera's side
    // Without a material in the file, the name is made from the level's own, which keeps levels in
    // one folder from claiming the same ground.
    EXPECT_EQ(design.groundMaterial, "Ground_LevelGood");
    EXPECT_FLOAT_EQ(design.sky.zenith.x, contentgen::PaleSkyFor(design.sun, design.groundColor).zenith.x);
}

// One mistake and the complaint it must bring. The mistake text also becomes the test's name
// through CaseNameOf, so no two cases may share it.
struct RefusalCase {
    const char* mistake;
    std::function<void(Json&)> make;
    const char* expected;  // the problem, after the folder
};

class LevelDesignRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(LevelDesignRefusal, NamesTheFileAndTheField) {
    TempFolder folder;
    Json design = GoodDesign();
    // The mistake is made on a fresh copy of the good design, so cases can't affect each other.
    GetParam().make(design);
    Write(folder / "LevelBad.json", design);
    // A second, valid level lies beside the bad one so that clashes between files can be tested.
    // Its order is moved to 40 because both files would otherwise say 30, and each case would
    // report that clash as well.
    Json other = GoodDesign();
    other["order"] = 40;
    Write(folder / "LevelGood.json", other);

    std::vector<std::string> problems;
    contentgen::ReadLevelDesigns(folder.path(), problems);
    // Exactly one problem is allowed: a mistake must not set off further complaints, and the valid
    // neighbour must raise none unless the case is a clash.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // Joining the text to the folder puts the file's full path in front of it. It is searched for,
    // not compared whole, so a case may stop partway through a long message.
    EXPECT_NE(problems[0].find((folder / GetParam().expected).string()), std::string::npos) << problems[0];
}

// Returns a reference into the design, so writing through it changes the design itself. The index
// must be 0 or 1, the two enemies GoodDesign has.
Json& Enemy(Json& design, int index) {
    return design["enemies"][index];
}

// Each case breaks one rule and keeps the rest of the design valid. Field paths count from zero,
// so enemies[1] is the guard; its arrival of 1.0 is refused for coming before the boxer's 1.5. In
// the two clash cases the complaint is filed under LevelGood.json and names LevelBad.json as the
// holder.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDesignRefusal,
    ::testing::Values(
        RefusalCase{
            "an unknown field", [](Json& d) { Enemy(d, 1)["weakpoint"] = "Head"; },
            "LevelBad.json: field \"enemies[1].weakpoint\": unknown field (the fields here: name, template"},
        RefusalCase{"a misspelt required field",
                    [](Json& d) {
                        // The wrong name goes in and the right one comes out, which could count as
                        // two mistakes, one unknown field and one missing. A single problem is
                        // expected, with the near miss named as a hint.
                        Enemy(d, 0)["slowFrames"] = 28;
                        Enemy(d, 0).erase("slowFrame");
                    },
                    "LevelBad.json: field \"enemies[0].slowFrame\": missing (\"slowFrames\" is here instead"},
        RefusalCase{"an unknown nested field", [](Json& d) { d["camera"]["dolly"]["speed"] = 2; },
                    "LevelBad.json: field \"camera.dolly.speed\": unknown field"},
        RefusalCase{
            "a weak point by a wrong name", [](Json& d) { Enemy(d, 0)["weakPoint"] = "Hed"; },
            "LevelBad.json: field \"enemies[0].weakPoint\": \"Hed\" is not one of Head, Body, LeftHand"},
        RefusalCase{"an unknown template", [](Json& d) { Enemy(d, 0)["template"] = "Ninja"; },
                    "LevelBad.json: field \"enemies[0].template\": \"Ninja\" is not one of Grunt, Striker, "
                    "ShieldBearer"},
        RefusalCase{
            "an unknown move", [](Json& d) { Enemy(d, 0)["move"] = "Jab"; },
            "LevelBad.json: field \"enemies[0].move\": \"Jab\" is not one of Punch, Kick, Shield, Guard"},
        RefusalCase{"a missing field", [](Json& d) { Enemy(d, 1).erase("arrival"); },
                    "LevelBad.json: field \"enemies[1].arrival\": missing"},
        RefusalCase{"text for a number", [](Json& d) { Enemy(d, 0)["slow"] = "slow"; },
                    "LevelBad.json: field \"enemies[0].slow\": expected a number"},
        RefusalCase{"a number out of range", [](Json& d) { Enemy(d, 0)["slow"] = 0; },
                    "LevelBad.json: field \"enemies[0].slow\": 0 is outside 0.001 to 1"},
        RefusalCase{"a position of two numbers",
                    [](Json& d) {
                        // The braces make an array of two numbers, one short of a position.
                        Enemy(d, 0)["end"] = {0.3, 0};
                    },
                    "LevelBad.json: field \"enemies[0].end\": expected three numbers [x, y, z]"},
        RefusalCase{"a colour beyond white",
                    [](Json& d) {
                        // Three numbers, so the shape is right and only the 1.5, above the 1 of
                        // full white, is wrong.
                        d["ground"]["color"] = {1.5, 0, 0};
                    },
                    "LevelBad.json: field \"ground.color\": expected a colour"},
        RefusalCase{
            "enemies out of order", [](Json& d) { Enemy(d, 1)["arrival"] = 1.0; },
            "LevelBad.json: field \"enemies[1].arrival\": must come after the previous enemy's arrival"},
        RefusalCase{"two enemies of one name", [](Json& d) { Enemy(d, 1)["name"] = "Boxer"; },
                    "LevelBad.json: field \"enemies[1].name\": \"Boxer\" names two enemies"},
        RefusalCase{"no enemies", [](Json& d) { d["enemies"] = Json::array(); },
                    "LevelBad.json: field \"enemies\": a level needs at least one enemy"},
        RefusalCase{"an unknown sky", [](Json& d) { d["sky"]["style"] = "stormy"; },
                    "LevelBad.json: field \"sky.style\": \"stormy\" is not one of clear, pale"},
        RefusalCase{"a fractional order", [](Json& d) { d["order"] = 2.5; },
                    "LevelBad.json: field \"order\": expected a whole number"},
        RefusalCase{"an order already taken", [](Json& d) { d["order"] = 40; },
                    "LevelGood.json: field \"order\": 40 is already the order of LevelBad.json"},
        RefusalCase{"a ground already taken", [](Json& d) { d["ground"]["material"] = "Ground_LevelGood"; },
                    "LevelGood.json: field \"ground.material\": \"Ground_LevelGood\" is already the ground "
                    "of LevelBad.json"},
        RefusalCase{"not JSON", [](Json& d) { d = "{"; },
                    "LevelBad.json: the file: expected an object in braces"}),
    [](const auto& info) { return CaseNameOf(info.param.mistake); });

TEST(LevelDesignFile, BrokenJsonIsRefusedWithItsPlace) {
    TempFolder folder;
    std::ofstream(folder / "LevelBroken.json") << "{\"order\": 10,\n \"enemies\": [}\n";
    std::vector<std::string> problems;
    contentgen::ReadLevelDesigns(folder.path(), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("LevelBroken.json: not valid JSON"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("line 2"), std::string::npos) << problems[0];
}

TEST(LevelDesignFile, TheListFollowsTheOrderFields) {
    TempFolder folder;
    // The files are written late, early, middle, and by name they would sort early, late, middle.
    // Neither matches the expected list, so only the order field can produce it. The first pair
    // spells out its type, and the others take theirs from it.
    for (auto [name, order] : {std::pair{"LevelLate", 90}, {"LevelEarly", -5}, {"LevelMiddle", 12}}) {
        Json design = GoodDesign();
        // The designs would otherwise all keep order 30 and be refused as clashing.
        design["order"] = order;
        Write(folder / (std::string(name) + ".json"), design);
    }
    // A file that isn't a design must be passed over without a problem being reported.
    std::ofstream(folder / "notes.txt") << "not a design";
    std::vector<std::string> problems;
    std::vector<contentgen::LevelDesign> designs = contentgen::ReadLevelDesigns(folder.path(), problems);
    EXPECT_TRUE(problems.empty());
    std::vector<std::string> names;
    for (const auto& design : designs)
        names.push_back(design.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LevelEarly", "LevelMiddle", "LevelLate"}));
}

TEST(LevelDesignFile, AnEmptyOrMissingFolderIsRefused) {
    TempFolder folder;
    std::vector<std::string> problems;
    // Both calls add to the same list, so the reader must append and not clear it; the empty
    // folder's problem comes first and the missing folder's second.
    contentgen::ReadLevelDesigns(folder.path(), problems);
    contentgen::ReadLevelDesigns(folder / "missing", problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("no level design files"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("no folder of level designs"), std::string::npos) << problems[1];
    // LoadLevelDesigns throws where ReadLevelDesigns only collects the problems.
    EXPECT_THROW(contentgen::LoadLevelDesigns(folder.path()), std::runtime_error);
}

}  // namespace
