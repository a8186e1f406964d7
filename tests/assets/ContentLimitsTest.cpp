/*
 * Checks that content which loops, nests too deeply or points outside the content root is refused
 * with a message that tells where. Each test writes a file or forms a path, passes it to
 * LoadError, and looks for the telling parts in the returned text.
 */
#include "ContentFixture.h"

using namespace engine;

namespace {

using ContentLimitsTest = ContentTest;

// Drops the asset and keeps only the message. An empty result means the load didn't throw, so a
// substring check on it fails as it should.
std::string LoadError(const std::string& path) {
    try {
        Resources::Load(path);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST_F(ContentLimitsTest, APrefabNestingItselfIsRefusedNamingTheChain) {
    Write("Loop/A.prefab.json", R"({"name": "A", "children": [{"prefab": "Loop/B"}]})");
    Write("Loop/B.prefab.json", R"({"name": "B", "children": [{"prefab": "Loop/A"}]})");
    Write("Loop/Self.prefab.json", R"({"name": "S", "children": [{"prefab": "Loop/Self"}]})");
    // The chain starts at the asset asked for and ends with the name that came up again, so both a
    // loop through a second file and a direct one can be read from it.
    EXPECT_THAT(LoadError("Loop/A"), ::testing::HasSubstr(R"("Loop/A" -> "Loop/B" -> "Loop/A")"));
    EXPECT_THAT(LoadError("Loop/Self"), ::testing::HasSubstr(R"("Loop/Self" -> "Loop/Self")"));
    // The failed loads leave nothing half-marked: a sound prefab loads afterwards.
    Write("Loop/Plain.prefab.json", R"({"name": "P", "children": [{"name": "C"}]})");
    EXPECT_TRUE(Resources::Load("Loop/Plain"));
}

TEST_F(ContentLimitsTest, ChildrenNestedTooDeepAreRefusedNotOverflowed) {
    std::string text;
    // Far beyond the limit of 256. Every opening gets its matching "]}", so the text is
    // well-formed JSON and the refusal must come from the depth, not from a syntax error.
    const int depth = 13000;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    Write("Deep/Tree.prefab.json", text);
    std::string error = LoadError("Deep/Tree");
    EXPECT_THAT(error, ::testing::HasSubstr("Deep/Tree.prefab.json"));
    EXPECT_THAT(error, ::testing::HasSubstr("nested deeper than 256 levels"));
}

TEST_F(ContentLimitsTest, ARefusedAssetPathInAFieldNamesFileObjectAndField) {
    Write(
        "Bad/Field.prefab.json",
        R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Holder", "fields": {"note": "../../etc/passwd"}}]}]})");
    // The bad path sits in a child's component, so the message has to carry the file, the object
    // and the field to be of use.
    std::string error = LoadError("Bad/Field");
    EXPECT_THAT(error, ::testing::HasSubstr("Bad/Field.prefab.json"));
    EXPECT_THAT(error, ::testing::HasSubstr(R"(object "A": field "Holder.note")"));
    EXPECT_THAT(error, ::testing::HasSubstr("leaves the content root"));
}

TEST_F(ContentLimitsTest, AControlCharacterInAPathIsShownNotCutOff) {
    // The length of 13 counts the zero byte; without it the string would end there, as
    // "Levels/Le". An error text read through what() would be cut at a raw zero too, hence the
    // visible \x00 in the expected message.
    std::string path = std::string("Levels/Le\0vel", 13) + "/Level";
    std::string error = LoadError(path);
    EXPECT_THAT(error, ::testing::HasSubstr(R"("Levels/Le\x00vel/Level" leaves the content root)"));
}

}  // namespace
