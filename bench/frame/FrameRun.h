#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/FrameProfiler.h"

// One autoplayed run of a single level, attempt after attempt, with every frame's figures.
struct FrameRunOptions {
    std::string level = "Level08";
    int attempts = 10;
    bool render = false;         // false: logic only, no graphics context
    float dt = 1.0f / 60.0f;     // the fixed frame time
    int maxFrames = 0;           // stop after this many level frames; 0: when the attempts end
    bool echoLog = false;        // the game's log lines on stderr
    std::filesystem::path work;  // the run's data and content folders go here (removed after)
};

struct FrameSample {
    engine::FrameTimes mainThread;  // by phase, the main thread's CPU
    std::int64_t allThreads = 0;    // the whole process's CPU (the renderer's own threads too)
    std::int64_t wall = 0;
};

struct FrameRunResult {
    std::vector<FrameSample> frames;       // level frames: every frame after the first load, but loads
    std::vector<std::int64_t> levelLoads;  // main-thread CPU of each load, first (cold) first
    int attempts = 0;
    int cleared = 0;
    double wallSeconds = 0.0;
};

// Plays options.level through autoplay, headless, with ads off (the device is offline), and
// returns the figures. Throws when the level is unknown or the run stalls.
FrameRunResult PlayLevel(const FrameRunOptions& options);
