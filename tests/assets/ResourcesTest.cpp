/*
 * Checks how Resources turns a path without extension into a cached asset, and where it refuses to
 * look. The tests write files below the fixture's content root, or beside it when the bounds are
 * in question, and then load them by path. Three outcomes are kept apart: null for something
 * absent or of another type, ResourceError for a path that leaves a root, and ContentError for a
 * data file whose fields don't fit. Roots and cached assets are shared by the calls, so the test
 * that adds a root drops it again before it ends.
 */
#include "ContentFixture.h"

using namespace engine;

namespace {

using ResourcesTest = ContentTest;

TEST_F(ResourcesTest, LoadsTextAndDataAssetsAndCachesThem) {
    Write("Pelto/buildVersion.txt", "1.2.3");
    Write("Levels/LevelList.asset.json", R"({"type": "NameList", "fields": {"names": ["a", "b"]}})");
    auto text = Resources::Load<TextAsset>("Pelto/buildVersion");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "1.2.3");
    // The same pointer comes back, not just equal text, which shows that the cache answered.
    EXPECT_EQ(Resources::Load<TextAsset>("Pelto/buildVersion"), text);
    auto list = Resources::Load<NameList>("Levels/LevelList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/LevelList"), nullptr) << "wrong type reads as none";
    EXPECT_EQ(Resources::Load("Missing/Thing"), nullptr);
    Resources::Unload("Pelto/buildVersion");
    // `text` still holds the old asset, so a new one can't get the same address and a different
    // pointer proves a fresh load.
    EXPECT_NE(Resources::Load<TextAsset>("Pelto/buildVersion"), text);
}

TEST_F(ResourcesTest, PathsThatLeaveTheContentRootAreRefused) {
    std::filesystem::create_directories(root.parent_path());
    std::ofstream(root.parent_path() / "outside.txt") << "secret";
    // The second path climbs only after entering Levels: one step up is the root, two are its
    // parent, so it ends at the same file as the first. The empty path throws as well instead of
    // reading as null.
    for (std::string path : {"../outside", "Levels/../../outside", "/etc/passwd", ""})
        EXPECT_THROW(Resources::Load(path), ResourceError) << path;
    // The link's own path lies inside the root, so it takes following the link to see that it
    // leaves.
    std::filesystem::create_symlink(root.parent_path() / "outside.txt", root / "link.txt");
    EXPECT_THROW(Resources::Load("link"), ResourceError) << "a link out of the content root";
    std::filesystem::remove(root.parent_path() / "outside.txt");
}

TEST_F(ResourcesTest, AnAddedRootServesWhatTheContentRootLacksAndKeepsItsOwnBounds) {
    std::filesystem::path generated = root.parent_path() / (root.filename().string() + "-generated");
    std::filesystem::remove_all(generated);
    std::filesystem::create_directories(generated / "Pelto");
    std::filesystem::create_directories(generated / "Notes");
    std::ofstream(generated / "Pelto/buildVersion.txt") << "9.9.9 abc1234";
    std::ofstream(generated / "Notes/shadowed.txt") << "generated";
    Write("Notes/shadowed.txt", "committed");
    std::filesystem::path outside = root.parent_path() / (root.filename().string() + "-outside.txt");
    std::ofstream(outside) << "secret";
    std::filesystem::create_symlink(outside, generated / "escape.txt");

    // This miss must not stick, because the same path has to be found once the second root is
    // added.
    EXPECT_EQ(Resources::Load("Pelto/buildVersion"), nullptr);
    Resources::AddContentRoot(generated);
    auto version = Resources::Load<TextAsset>("Pelto/buildVersion");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text, "9.9.9 abc1234");
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/shadowed")->text, "committed")
        << "the content root comes first";
    EXPECT_THROW(Resources::Load("escape"), ResourceError) << "a link out of the added root";
    // Both roots have the same parent, so this path would reach the outside file from either of
    // them.
    EXPECT_THROW(Resources::Load("../" + outside.filename().stem().string()), ResourceError);

    Resources::SetContentRoot(root);
    // The version was loaded through the added root before, so null also shows that its cached
    // asset is no longer served.
    EXPECT_EQ(Resources::Load("Pelto/buildVersion"), nullptr) << "setting the root forgets added ones";
    std::filesystem::remove_all(generated);
    std::filesystem::remove(outside);
}

TEST_F(ResourcesTest, AsynchronousLoadsFinishOnALaterFrame) {
    Write("Notes/hello.txt", "hi");
    auto request = Resources::LoadAsync("Notes/hello");
    auto missing = Resources::LoadAsync("Notes/none");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    Resources::WaitForPendingLoads();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.0f);
    ASSERT_TRUE(request->asset());
    EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(request->asset())->text, "hi");
    // A missing asset still completes its request; it ends with a null asset, not an exception.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesTest, BrokenDataAssetsNameFileAndField) {
    // The number stands at index 0 of a list of strings, so the error must point to names[0] and
    // not just to the field.
    Write("Bad/list.asset.json", R"({"type": "NameList", "fields": {"names": [1]}})");
    try {
        Resources::Load("Bad/list");
        FAIL() << "no error";
    } catch (const ContentError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Bad/list.asset.json"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("names[0]"));
    }
}

}  // namespace
