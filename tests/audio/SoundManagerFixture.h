#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Log.h"
#include "services/sound/SoundManager.h"

// A running scene with a sound manager on the null audio output, and a content root of its own whose
// "Sounds" folder the tests fill with clips of chosen lengths.
class SoundManagerFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A short quiet tone of `seconds` as content/Sounds/<name>.wav.
    void WriteClip(const std::string& name, double seconds);
    void WriteText(const std::string& name, const std::string& text);
    Pelto::SoundManager* CreateManager(int seChannelCount = 4);
    // Finishes the asynchronous loads and gives the manager one update of `deltaTime`.
    void Frame(float deltaTime = 0.0f);
    // Updates in steps of `step` until `seconds` of sound time have passed.
    void Advance(float seconds, float step = 0.05f);
    // Loads the clips and waits for them, so their lengths are known before they are played.
    void Preload(const std::vector<std::string>& names);

    std::vector<std::string> LoggedExceptions() const { return exceptions; }
    std::vector<std::optional<std::string>> SeClipNames() const;

    TempFolder content;
    engine::Scene scene{"sound"};
    Pelto::SoundManager* manager = nullptr;
    std::vector<std::string> exceptions;
    int logSubscription = 0;
};
