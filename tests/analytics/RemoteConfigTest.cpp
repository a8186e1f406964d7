// The remote configuration from its cache file: typed getters with en-US numbers, the file's exact
// form, and a broken or missing cache that leaves the configuration empty without stopping play.
#include "FirebaseFixture.h"
#include "engine/sdk/RemoteConfig.h"

namespace {

using RemoteConfigTest = FirebaseTest;

// Each item tries one parsing rule, and every value is stored as text whatever type it is read as.
// The key "b" stands twice on purpose, first with 12 and last with 13.
const char* kCache = R"({
    "overrideEnabled": false,
    "items": [
        { "key": "a", "stringValue": "true" },
        { "key": "b", "stringValue": "12" },
        { "key": "upper", "stringValue": "FALSE" },
        { "key": "maybe", "stringValue": "yes" },
        { "key": "words", "stringValue": "twelve" },
        { "key": "spaced", "stringValue": " -3 " },
        { "key": "wide", "stringValue": "4294967297" },
        { "key": "fraction", "stringValue": "2.5" },
        { "key": "grouped", "stringValue": "1,234.5" },
        { "key": "exponent", "stringValue": "-1e-3" },
        { "key": "b", "stringValue": "13" }
    ]
})";

TEST_F(RemoteConfigTest, TypedGettersReadTheCacheFile) {
    // The file has to be in place before the wrapper is made, because the configuration is ready
    // straight afterwards without a frame passing.
    WriteCache(kCache);
    auto firebase = MakeWrapper();
    EXPECT_TRUE(firebase->RemoteConfigReady());
    EXPECT_FALSE(firebase->RemoteConfigInitializing());

    EXPECT_TRUE(firebase->GetConfigBool("a"));
    // The default is true, so a false result can only come from reading "FALSE".
    EXPECT_FALSE(firebase->GetConfigBool("upper", true)) << "any letter case";
    EXPECT_TRUE(firebase->GetConfigBool("maybe", true)) << "neither true nor false gives the default";
    EXPECT_FALSE(firebase->GetConfigBool("absent"));
    bool flag = true;
    // This form returns whether a usable value was found. Text that is neither true nor false
    // counts as not found, unlike an integer getter given a word.
    EXPECT_FALSE(firebase->GetConfig("maybe", flag));

    EXPECT_EQ(firebase->GetConfigInt("b"), 13) << "a later item replaces an earlier one";
    EXPECT_EQ(firebase->GetConfigInt("c", 7), 7);
    EXPECT_EQ(firebase->GetConfigInt("words", 7), 0) << "present but not a number: 0, not the default";
    // A fraction is not cut to 2: "2.5" is not an integer, so it follows the same rule as a word
    // and gives 0.
    EXPECT_EQ(firebase->GetConfigInt("fraction", 7), 0);
    EXPECT_EQ(firebase->GetConfigInt("spaced"), -3);
    // 4294967297 is 2^32 + 1, so its low 32 bits hold 1.
    EXPECT_EQ(firebase->GetConfigInt("wide"), 1) << "narrowed to 32 bits";
    int number = 5;
    // The key is present, so the call reports success and overwrites the 5 with 0 even though the
    // text is no number.
    EXPECT_TRUE(firebase->GetConfig("words", number));
    EXPECT_EQ(number, 0);

    EXPECT_FLOAT_EQ(firebase->GetConfigFloat("fraction"), 2.5f);
    // The comma is taken as a thousands separator, as en-US numbers use it, so "1,234.5" reads as
    // 1234.5.
    EXPECT_FLOAT_EQ(firebase->GetConfigFloat("grouped"), 1234.5f);
    EXPECT_FLOAT_EQ(firebase->GetConfigFloat("exponent"), -0.001f);
    EXPECT_FLOAT_EQ(firebase->GetConfigFloat("b"), 13.0f);
    EXPECT_EQ(firebase->GetConfigFloat("words", 9.0f), 0.0f);
    EXPECT_EQ(firebase->GetConfigFloat("absent", 9.0f), 9.0f);

    EXPECT_EQ(firebase->GetConfigString("words"), "twelve");
    // Without a default an absent key gives an empty optional, so a caller can tell it from a key
    // whose text is empty.
    EXPECT_EQ(firebase->GetConfigString("absent"), std::nullopt);
    EXPECT_EQ(firebase->GetConfigString("absent", "fallback"), "fallback");
}

TEST_F(RemoteConfigTest, SaveCacheWritesTheExactFormAndANewWrapperReadsItBack) {
    WriteCache(kCache);
    auto firebase = MakeWrapper();
    firebase->SaveCache();
    // The save is done by the writer, so the file can be read only once the writer is idle.
    writer->WaitIdle();
    NextFrame();
    // Eleven items were read and ten are written: the repeated "b" keeps its first position but
    // takes the last value, 13. Values go out as their original text, so " -3 " and "1,234.5" are
    // not normalised, and there is no line feed at the end.
    EXPECT_EQ(ReadFile(CachePath()),
              "{\n"
              "    \"overrideEnabled\": false,\n"
              "    \"items\": [\n"
              "        {\n"
              "            \"key\": \"a\",\n"
              "            \"stringValue\": \"true\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"b\",\n"
              "            \"stringValue\": \"13\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"upper\",\n"
              "            \"stringValue\": \"FALSE\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"maybe\",\n"
              "            \"stringValue\": \"yes\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"words\",\n"
              "            \"stringValue\": \"twelve\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"spaced\",\n"
              "            \"stringValue\": \" -3 \"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"wide\",\n"
              "            \"stringValue\": \"4294967297\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"fraction\",\n"
              "            \"stringValue\": \"2.5\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"grouped\",\n"
              "            \"stringValue\": \"1,234.5\"\n"
              "        },\n"
              "        {\n"
              "            \"key\": \"exponent\",\n"
              "            \"stringValue\": \"-1e-3\"\n"
              "        }\n"
              "    ]\n"
              "}");
    auto again = MakeWrapper();
    EXPECT_EQ(again->GetConfigInt("b"), 13);
    EXPECT_TRUE(again->GetConfigBool("a"));
    EXPECT_TRUE(Logged(engine::LogType::Exception).empty());

    Wrapper::ConfigData empty;
    // An empty list is written as [] on one line, not spread over two.
    EXPECT_EQ(empty.ToPrettyJson(), "{\n    \"overrideEnabled\": false,\n    \"items\": []\n}");
}

// Once analytics are ready the remote values are fetched; they replace the cached ones and are
// written to the cache at once, so the next start begins with them. A fetch that fails keeps what
// the cache held.
TEST_F(RemoteConfigTest, EachSuccessfulFetchReplacesTheValuesAndWritesTheCache) {
    WriteCache(
        R"({"overrideEnabled": false, "items": [{"key": "interstitial_interval_s", "stringValue": "30"}]})");
    // The outer optional stands for the fetch itself: holding a map makes it succeed, and the
    // reset further down makes it fail.
    engine::sdk::RemoteConfigSettings::values = {{{"interstitial_interval_s", "45"}, {"b", "on"}}};
    auto wrapper = MakeWrapper();
    int fetched = 0;
    wrapper->OnRemoteConfigFetched = [&] { ++fetched; };
    EXPECT_EQ(wrapper->GetConfigInt("interstitial_interval_s", 7), 30) << "the cache, from the first frame";
    wrapper->Initialize(false, false);
    wrapper->SetUserProperty({});
    // The fetch does not finish inside the calls above, so a few frames are run before its result
    // is checked.
    for (int frame = 0; frame < 3; ++frame)
        NextFrame();
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(wrapper->GetConfigInt("interstitial_interval_s", 7), 45);
    // The next wrapper reads the file, so the write started by the fetch has to be finished first.
    writer->WaitIdle();
    auto next = MakeWrapper();
    EXPECT_EQ(next->GetConfigInt("interstitial_interval_s", 7), 45);
    // This key was not in the first cache, so it can only have come from the fetch by way of the
    // saved file.
    EXPECT_EQ(next->GetConfigString("b"), "on");

    engine::sdk::RemoteConfigSettings::values.reset();
    next->Initialize(false, false);
    next->SetUserProperty({});
    for (int frame = 0; frame < 3; ++frame)
        NextFrame();
    EXPECT_EQ(next->GetConfigInt("interstitial_interval_s", 7), 45) << "a failed fetch keeps the cache";
}

TEST_F(RemoteConfigTest, AFailedSaveIsLogged) {
    // A file stands where the cache's folder should be.
    std::ofstream(dataDir / "blocker") << "a file";
    // A folder cannot be made where a regular file already stands, so the write below this path
    // has to fail.
    const std::string path = (dataDir / "blocker/cache.json").string();
    Wrapper firebase(writer, path);
    EXPECT_EQ(firebase.remoteConfigCachePath(), path);
    firebase.SaveCache();
    writer->WaitIdle();
    // Checked between WaitIdle and NextFrame on purpose: the write has already failed, but the
    // failure is not logged until the main thread's next frame.
    EXPECT_TRUE(Logged(engine::LogType::Exception).empty()) << "reported on the main thread, a frame later";
    NextFrame();
    auto exceptions = Logged(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("blocker"), std::string::npos) << exceptions[0];
}

TEST_F(RemoteConfigTest, AMissingCacheIsOnlyAWarning) {
    auto firebase = MakeWrapper();
    EXPECT_TRUE(LoggedLine("Could not find file \"" + CachePath().string() + "\""));
    EXPECT_TRUE(Logged(engine::LogType::Exception).empty());
    EXPECT_TRUE(Logged(engine::LogType::Error).empty());
    // With no file the two flags are the reverse of a loaded cache: still initialising and not
    // ready, while getters already answer with their defaults.
    EXPECT_FALSE(firebase->RemoteConfigReady());
    EXPECT_TRUE(firebase->RemoteConfigInitializing());
    EXPECT_EQ(firebase->GetConfigInt("b", 7), 7);
}

struct BrokenCache {
    const char* name;
    const char* text;
    const char* named;  // what the logged exception names
};

// GoogleTest finds this overload by the argument's type and uses it when it prints the parameter,
// so a case is shown by its name instead of its raw content.
void PrintTo(const BrokenCache& c, std::ostream* out) {
    *out << c.name;
}

class BrokenCacheTest : public FirebaseTest, public ::testing::WithParamInterface<BrokenCache> {
protected:
    // Matches on the start of the name, the cache file's name plus ".broken", so whatever follows
    // that is accepted. Directory order is not specified, which does not matter while the test
    // expects exactly one file.
    std::vector<std::filesystem::path> KeptCaches() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir))
            if (entry.path().filename().string().rfind(std::string(Wrapper::kCacheFileName) + ".broken", 0) ==
                0)
                kept.push_back(entry.path());
        return kept;
    }
};

TEST_P(BrokenCacheTest, IsLoggedLeavesTheConfigurationEmptyAndIsKeptBeside) {
    WriteCache(GetParam().text);
    auto firebase = MakeWrapper();
    auto exceptions = Logged(engine::LogType::Exception);
    // One bad file gives exactly one exception, and its text must name both the path and the
    // problem found.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find(CachePath().string()), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find(GetParam().named), std::string::npos) << exceptions[0];
    EXPECT_FALSE(firebase->RemoteConfigReady());
    EXPECT_EQ(firebase->GetConfigInt("b", 7), 7);
    auto kept = KeptCaches();
    // Must stop the test on a wrong count, since kept[0] is read below.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), GetParam().text);
    EXPECT_TRUE(Logged(engine::LogType::Error).empty());

    // The next cache is written beside the kept one.
    firebase->SaveCache();
    writer->WaitIdle();
    // The new file equals that of a default ConfigData, which shows that nothing from the broken
    // text was taken over, not even items that came before the bad part.
    EXPECT_EQ(ReadFile(CachePath()), Wrapper::ConfigData().ToPrettyJson());
    EXPECT_EQ(ReadFile(kept[0]), GetParam().text);
}

// The cases cover text that does not parse and text that parses but has the wrong shape: a list at
// the top, an items entry that is no list, a key that is a number and a flag that is text. The
// last column is the part of the message that leads a reader to the fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCacheTest,
    ::testing::Values(BrokenCache{"Truncated", R"({"items": [{"key": "a")", "parse error"},
                      BrokenCache{"NotAnObject", "[1, 2]", "not a JSON object"},
                      BrokenCache{"ItemsNotAList", R"({"items": 3})", "\"items\" is not an array"},
                      BrokenCache{"KeyNotText", R"({"items": [{"key": 5, "stringValue": "x"}]})",
                                  "\"items\"[0].\"key\" is not a string"},
                      BrokenCache{"FlagNotBool", R"({"overrideEnabled": "yes"})", "\"overrideEnabled\""},
                      BrokenCache{"Empty", "", "parse error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, DumpCutsLongValuesTo32Characters) {
    std::vector<Wrapper::ConfigDataItem> items = {
        {"long", std::string(40, 'x')}, {"exact", std::string(32, 'y')}, {"wide", std::string(33 * 3, '\0')}};
    items[2].stringValue.clear();
    // The character takes three bytes in UTF-8, so 33 of them make 99 bytes. The limit counts
    // characters: a cut at 32 bytes would keep ten and split the eleventh.
    for (int i = 0; i < 33; ++i)
        items[2].stringValue += "値";
    Wrapper::DumpRemoteConfig(&items);
    std::string widePrefix;
    for (int i = 0; i < 32; ++i)
        widePrefix += "値";
    // The 40-letter value is cut to 32 and gets three dots, while the one of exactly 32 stays
    // whole and gets none.
    EXPECT_TRUE(
        LoggedLine("[FirebaseManager.DumpRemoteConfig] RemoteConfig\n\tlong = " + std::string(32, 'x') +
                   "...\n\texact = " + std::string(32, 'y') + "\n\twide = " + widePrefix + "...\n"));
    // A null list is accepted and prints the heading alone.
    Wrapper::DumpRemoteConfig(nullptr);
    EXPECT_TRUE(LoggedLine("[FirebaseManager.DumpRemoteConfig] RemoteConfig\n"));
}

TEST_F(RemoteConfigTest, DeleteCacheRemovesTheFileAndToleratesItsAbsence) {
    WriteCache(kCache);
    auto firebase = MakeWrapper();
    // A save still queued does not bring the cache back after the delete.
    firebase->SaveCache();
    // Called before the writer is waited for, so the save may still be queued; the file must be
    // absent once the queue has drained.
    firebase->DeleteCache();
    writer->WaitIdle();
    EXPECT_FALSE(std::filesystem::exists(CachePath()));
    // The file is already gone here, so this second delete checks that a missing cache raises no
    // exception.
    Wrapper::DeleteCacheDefaultPath();
    EXPECT_TRUE(Logged(engine::LogType::Exception).empty());
    EXPECT_EQ(Wrapper::MakeDefaultCachePath(), CachePath().string());
}

}  // namespace
