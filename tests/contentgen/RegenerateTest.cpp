// The built content in content/ is exactly what the generator writes today: a change to the
// generator that is not followed by a run of `contentgen` fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "contentgen/Content.h"

namespace {

const std::filesystem::path kLevelDesigns =
    std::filesystem::path(SLOWSTRIKE_SOURCE_DIR) / "content-src/levels";

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Regenerate, RewritesEveryCommittedFileByteForByte) {
    std::filesystem::path folder =
        // Other checkouts on the machine run this test at the same time: the process id keeps them apart.
        std::filesystem::temp_directory_path() /
        ("slowstrike-contentgen-regenerate-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::vector<contentgen::GeneratedFile> files = contentgen::WriteContent(folder, kLevelDesigns);
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::filesystem::path committed = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / file.path;
        ASSERT_TRUE(std::filesystem::exists(committed)) << file.path << " is not committed; run contentgen";
        std::string written = ReadBytes(folder / file.path);
        EXPECT_EQ(written, file.text) << file.path << ": the file on disk differs from what was generated";
        EXPECT_TRUE(written == ReadBytes(committed)) << file.path << " is out of date; run contentgen";
    }
    std::filesystem::remove_all(folder);
}

// A bench level (content-src/bench-levels/) is generated like any level but has no place in the
// list the player goes through.
TEST(Regenerate, BenchLevelsAreWrittenButLeftOutOfTheLevelList) {
    EXPECT_EQ(contentgen::BenchLevelFolder(kLevelDesigns.string() + "/"),
              contentgen::BenchLevelFolder(kLevelDesigns));
    bool benchWritten = false;
    std::string list;
    for (const auto& file : contentgen::GenerateContent(kLevelDesigns)) {
        benchWritten = benchWritten || file.path == "Levels/BenchEightStrikers/Level.prefab.json";
        if (file.path == "Levels/LevelList.asset.json")
            list = file.text;
    }
    EXPECT_TRUE(benchWritten);
    EXPECT_NE(list.find("Level08"), std::string::npos);
    EXPECT_EQ(list.find("BenchEightStrikers"), std::string::npos) << list;
}

TEST(Regenerate, NumbersAreRoundedAndCompactListsStayOnOneLine) {
    contentgen::Json json;
    json["position"] = {0.123456, -0.00001, 2.0};
    json["name"] = "Fighter";
    EXPECT_EQ(contentgen::JsonText(json), "{\n  \"position\": [0.1235, 0, 2],\n  \"name\": \"Fighter\"\n}\n");
}

}  // namespace
