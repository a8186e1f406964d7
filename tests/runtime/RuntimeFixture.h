/*
 * Gives runtime tests an empty folder under the system's temporary directory and makes it the
 * application's data path. The name joins test name and process id, so test processes running at
 * once stay apart. A derived fixture that overrides SetUp must call this one first, before
 * anything uses the path.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"

// A private data folder per test.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name contains a slash, as in
        // IsKeptAsideAndTheStoreStartsEmpty/Array, so the path can be nested and needs
        // create_directories below.
        folder = std::filesystem::temp_directory_path() /
                 ("slowstrike-runtime-" +
                  (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                   std::to_string(::getpid())));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder.string());
    }
    void TearDown() override {
        // A save still being written would refill the folder as it goes.
        engine::AsyncFileWriter::Shared()->WaitIdle();
        std::filesystem::remove_all(folder);
    }

    void Write(const std::filesystem::path& file, const std::string& text) const {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so a reader that follows sees
        // the whole text.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Files beside `file` whose names begin with its name and `mark`, sorted.
    std::vector<std::filesystem::path> Beside(const std::filesystem::path& file,
                                              const std::string& mark) const {
        std::vector<std::filesystem::path> found;
        for (auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string() + mark, 0) == 0)
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    std::filesystem::path folder;
};
