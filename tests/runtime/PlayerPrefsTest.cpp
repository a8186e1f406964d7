/*
 * Exercises the preference store through its JSON file: typed values written and read back,
 * strings parsed as numbers, and files that are not a flat JSON object. Reload drops what is held
 * in memory and the file is read on a later access, so a test can write the file after SetUp and
 * still have it seen. Values reach the file through Save.
 */
#include <cmath>

#include "RuntimeFixture.h"
#include "engine/runtime/PlayerPrefs.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public DataFolderTest {
protected:
    void SetUp() override {
        // The folder has to be chosen before Reload, or the store could go on with the previous
        // test's path and values.
        DataFolderTest::SetUp();
        PlayerPrefs::Reload();
    }
    std::filesystem::path Store() const { return folder / "PlayerPrefs.json"; }
};

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndReload) {
    PlayerPrefs::SetString("name", "名前");
    PlayerPrefs::SetInt("count", -12);
    PlayerPrefs::SetFloat("scale", 0.75f);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "名前");
    EXPECT_EQ(PlayerPrefs::GetInt("count"), -12);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("scale"), 0.75f);
}

TEST_F(PlayerPrefsTest, NumbersParseWholeOrNotAtAll) {
    Write(Store(), R"({"int": "12abc", "nan": "nan", "inf": "inf", "float": "1.5x", "ok": "7", "num": 3})");
    // Reading just the leading digits would give 12 here and 1.5 for "1.5x". Text with anything
    // left over falls back to the caller's default, and so do nan and infinity.
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("nan", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("float", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("ok", -1), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("num", -1), 3) << "a stored number reads as one";
}

struct BrokenStore {
    const char* name;
    const char* text;
};
class BrokenStoreTest : public PlayerPrefsTest, public ::testing::WithParamInterface<BrokenStore> {};

TEST_P(BrokenStoreTest, IsKeptAsideAndTheStoreStartsEmpty) {
    Write(Store(), GetParam().text);
    // This first lookup loads the file and sets it aside. Later lookups work on the empty store,
    // which is why exactly one copy is expected below.
    EXPECT_FALSE(PlayerPrefs::HasKey("0"));
    EXPECT_FALSE(PlayerPrefs::HasKey(""));
    EXPECT_EQ(PlayerPrefs::GetString("a", "none"), "none");
    auto kept = Beside(Store(), ".broken-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Read(kept[0]), GetParam().text);
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(Read(kept[0]), GetParam().text) << "the fresh store does not touch the kept one";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenStoreTest,
                         ::testing::Values(BrokenStore{"Array", R"(["x", "y"])"},
                                           BrokenStore{"BareString", R"("text")"},
                                           BrokenStore{"NestedObject", R"({"a": {"b": 1}})"},
                                           BrokenStore{"NullValue", R"({"a": null})"},
                                           BrokenStore{"NotJson", R"({"a": )"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
