/*
 * Loads prefabs from JSON and checks the object trees they give: field values, references, nested
 * prefabs with overrides, and the errors for broken files. Tests write the text into the content
 * folder, load it through Resources and look objects up by path under the prefab's root. That root
 * is a template that stays inactive, and Instantiate makes the live copy.
 */
#include <gmock/gmock.h>

#include "CaseName.h"
#include "ContentFixture.h"
#include "engine/core/Instantiate.h"

using namespace engine;

namespace {

using PrefabTest = ContentTest;

// The reference starts below the root and leaves out the name "Enemy", so it still resolves when a
// level nests this prefab under another name.
const char* kEnemy = R"({
  "name": "Enemy", "tag": "Enemy", "layer": 3,
  "components": [{"type": "Holder", "fields": {"speed": 2, "bone": {"ref": "Hips/Head"}}}],
  "children": [{"name": "Hips", "position": [0, 1, 0], "children": [{"name": "Head", "position": [0, 0.5, 0]}]}]
})";

// The references name objects that appear only later in the text, under "children", so they can be
// resolved only once the whole tree exists. The nested entry gives its copy a new name and
// position and takes the rest from kEnemy.
const char* kLevel = R"({
  "name": "Level",
  "components": [{"type": "Holder", "fields": {
     "offset": [1, 2, 3], "names": ["x", "y"], "note": "Notes/hello",
     "other": {"ref": "Enemies/Grunt"},
     "peer": {"ref": "Enemies/Grunt", "type": "Holder"},
     "bone": {"ref": "Enemies/Grunt/Hips/Head"}}}],
  "children": [{"name": "Enemies", "children": [{"prefab": "Enemies/Enemy", "name": "Grunt", "position": [5, 0, 0]}]}]
})";

TEST_F(PrefabTest, LoadsATreeWithReferencesAndNestedPrefabs) {
    Write("Notes/hello.txt", "hi");
    Write("Enemies/Enemy.prefab.json", kEnemy);
    Write("Levels/L1/Level.prefab.json", kLevel);
    auto prefab = Resources::Load<Prefab>("Levels/L1/Level");
    ASSERT_TRUE(prefab);
    GameObject* level = prefab->root();
    auto* holder = level->GetComponent<Holder>();
    Transform* grunt = level->transform()->Find("Enemies/Grunt");
    ASSERT_NE(grunt, nullptr);
    // The tag comes from the enemy's file and the position below from the level's entry, which
    // shows both sources merged in one object.
    EXPECT_EQ(grunt->gameObject()->tag(), "Enemy");
    EXPECT_EQ(grunt->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(holder->offset, Vector3(1, 2, 3));
    EXPECT_EQ(holder->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(holder->note->text, "hi");
    EXPECT_EQ(holder->other.get(), grunt->gameObject());
    EXPECT_EQ(holder->peer.get(), grunt->GetComponent<Holder>());
    EXPECT_EQ(holder->bone.get(), grunt->Find("Hips/Head"));
    EXPECT_EQ(grunt->GetComponent<Holder>()->bone.get(), grunt->Find("Hips/Head"))
        << "the nested prefab's own references point into its copy";
    EXPECT_FLOAT_EQ(grunt->GetComponent<Holder>()->speed, 2.0f);

    // References within the tree must lead to the copy's own objects. If they still pointed into
    // the template, the copy would act on sleeping objects.
    GameObject* copy = Instantiate(level, nullptr);
    auto* copied = copy->GetComponent<Holder>();
    Transform* copiedGrunt = copy->transform()->Find("Enemies/Grunt");
    EXPECT_EQ(copied->peer.get(), copiedGrunt->GetComponent<Holder>());
    EXPECT_EQ(copied->bone.get(), copiedGrunt->Find("Hips/Head"));
    EXPECT_EQ(copied->note, holder->note) << "assets are shared, not copied";
    EXPECT_TRUE(copied->isActiveAndEnabled());
    EXPECT_FALSE(holder->isActiveAndEnabled()) << "the template stays asleep";
}

TEST_F(PrefabTest, ANestedPrefabTakesItsLevelsOwnFieldValues) {
    Write("Enemies/Enemy.prefab.json", kEnemy);
    Write("Levels/L1/Level.prefab.json", R"({"name": "Level", "children": [
      {"prefab": "Enemies/Enemy", "name": "Fast", "overrides": [{"type": "Holder", "fields": {"speed": 7}}]},
      {"prefab": "Enemies/Enemy", "name": "Plain"}]})");
    auto prefab = Resources::Load<Prefab>("Levels/L1/Level");
    Transform* level = prefab->root()->transform();
    // Both children come from the same file with speed 2. The override reaches only the entry that
    // states it, giving 7 and 2.
    EXPECT_FLOAT_EQ(level->Find("Fast")->GetComponent<Holder>()->speed, 7.0f);
    EXPECT_FLOAT_EQ(level->Find("Plain")->GetComponent<Holder>()->speed, 2.0f)
        << "the template keeps its value";
    EXPECT_EQ(level->Find("Fast")->GetComponent<Holder>()->bone.get(), level->Find("Fast/Hips/Head"))
        << "fields not overridden stay as the template has them";
}

struct BrokenCase {
    const char* text;
    // Also turned into the test's name through CaseName, so two cases should not share the same
    // text.
    const char* mentions;  // what the error must name, besides the file
};

class BrokenPrefab : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPrefab, FailsNamingFileObjectAndField) {
    Write("Levels/Bad/Level.prefab.json", GetParam().text);
    try {
        Resources::Load("Levels/Bad/Level");
        // Reached only if the load succeeds. Only a ContentError counts as the expected failure;
        // another exception type is not caught here and fails the test.
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Levels/Bad/Level.prefab.json"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().mentions));
    }
}

// Each text has a single mistake, so the error can be traced to it. "spede" is misspelt on
// purpose, [1, 2] is one number short of a position, and 1e400 is beyond the range of a double,
// about 1.8e308, so it must be reported and not become infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPrefab,
    ::testing::Values(
        BrokenCase{
            R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": "fast"}}]}]})",
            R"(object "A": field "Holder.speed": expected a number)"},
        BrokenCase{
            R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Holder", "fields": {"spede": 1}}]}]})",
            R"(field "Holder.spede": unknown field)"},
        BrokenCase{R"({"name": "L", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
        BrokenCase{
            R"({"name": "L", "components": [{"type": "Holder", "fields": {"other": {"ref": "Gone"}}}]})",
            "reference to \"Gone\""},
        BrokenCase{R"({"name": "L", "children": [{"name": "A", "position": [1, 2]}]})",
                   R"(object "A": field "position": expected an array of 3 numbers)"},
        BrokenCase{R"({"name": "L", "children": [{"prefab": "Missing/Thing"}]})",
                   "prefab \"Missing/Thing\" not found"},
        BrokenCase{R"({"name": "L", "colour": 1})", R"(field "colour": unknown key)"},
        BrokenCase{R"({"name": "L", "children": [{"name": "A", "overrides": []}]})",
                   R"(object "A": field "overrides": only a nested prefab takes overrides)"},
        BrokenCase{R"({"name": "L", )", "not valid JSON"},
        BrokenCase{R"({"name": "L", "position": [1e400, 0, 0]})", "number overflow"}),
    [](const auto& info) { return CaseName(info.param.mentions); });

}  // namespace
