#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "Options.h"
#include "PoseDump.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/InstanceLock.h"

class AutoPlayer;
class Playtest;
class MainManager;
class ReplayExporter;

// One run of the game, from the main scene's loading to the summary at its end, driven a frame at
// a time: the desktop calls Step in a loop, the browser once per animation frame (it owns the
// loop there). Members are made and destroyed in the order the run needs: the scene outlives the
// frame loop, which outlives the window and renderer.
class GameSession {
public:
    // Sets up the content, the data folder and the services, and loads the main scene.
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs the next frame (or waits while the game is in the background). False once the run is
    // over: the frame limit, a closed window or stop signal, autoplay's last attempt, the export.
    bool Step();
    // Ends the run after the last Step: the export's report, the screenshot, the state dump, the
    // autoplay summary. Returns the process's exit status.
    int Finish();
    // The mean and the longest frame's work (the frame loop's own time) since the last call, in
    // milliseconds, and how many frames that covers.
    struct FrameTimes {
        double meanMs = 0.0, longestMs = 0.0;
        int frames = 0;
    };
    FrameTimes TakeFrameTimes();
    // Takes them once `frames` frames have run since the last time; false before.
    bool TakeFrameTimesEvery(int frames, FrameTimes& times);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kFrameTime = std::chrono::microseconds(16667);
    void RunFrame(float dt);
    bool exportFinished() const;
    bool exportHoldsReplay() const;
    struct Setup {
        explicit Setup(const Options& options);
        // Keeps the data folder to this process until the session ends.
        std::unique_ptr<engine::InstanceLock> lock;
    };

    Options options_;
    Setup setup_;
    engine::Scene scene_;
    engine::FrameLoop loop_;
    std::unique_ptr<engine::PlatformLoop> platform_;
    MainManager* main_ = nullptr;
    std::unique_ptr<AutoPlayer> autoplayer_;
    std::unique_ptr<Playtest> playtest_;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<ReplayExporter> exporter_;  // the browser build keeps replays otherwise
    int exportFramesReported_ = 0;
#endif
    std::optional<PoseDump> poses_;
    std::optional<int> frameLimit_;
    Clock::time_point last_, started_;
    int frame_ = 0;
    int attemptFrames_ = 0, attemptsSeen_ = 0;
    double workSeconds_ = 0.0, longestWorkSeconds_ = 0.0;
    int workFrames_ = 0;
};

// Everything the run asked to save reaches the disk (or the browser's storage) before the process
// ends; a save that fails now is still logged.
void FlushSaves();
