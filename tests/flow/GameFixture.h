#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "flow/GameTypes.h"
#include "state/FileIoUtil.h"
#include "state/UserData.h"

// A private persistent data folder and a running scene per test.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        RegisterGameTypes();
        dataDir = std::filesystem::temp_directory_path() /
                  ("slowstrike-data-" +
                   (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                    std::to_string(::getpid())));
        std::filesystem::remove_all(dataDir);
        engine::Application::SetPersistentDataPath(dataDir.string());
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        engine::Scene::SetActive(&scene);
        logId = Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
            lines.push_back(line);
            if (type == engine::LogType::Exception)
                exceptions.push_back(line);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(logId);
        scene.Clear();
        engine::Scene::SetActive(nullptr);
        FileIoUtil::WaitForSaves();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path SavePath() const { return dataDir / UserData::kPath; }
    // The file as the saves asked for so far leave it.
    std::string ReadSave() const {
        FileIoUtil::WaitForSaves();
        std::ifstream in(SavePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file as another run left it: no save of this one is still on its way.
    void WriteSave(const std::string& text) {
        FileIoUtil::WaitForSaves();
        std::filesystem::create_directories(SavePath().parent_path());
        std::ofstream(SavePath()) << text;
    }
    // The saves asked for so far are on disk or have failed, and what they report has reached
    // the main thread, as at the start of the next frame.
    static void FinishSaves() {
        FileIoUtil::WaitForSaves();
        engine::MainThread::RunPosted();
    }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::filesystem::path dataDir;
    engine::Scene scene{"test"};
    engine::FrameLoop loop{scene};
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
    int logId = 0;
};
