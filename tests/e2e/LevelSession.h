#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/PlatformLoop.h"
#include "state/IkTypes.h"

class Data;
class Enemy;
class MainManager;
class PlayerIkUi;

// The real game in this process: the main scene from content/, every engine system, the
// renderer on an offscreen 540x960 screen, fixed 1/60 s frames, and a pointer the test moves.
class LevelSession {
public:
    // `name` names the session's own data folder; a non-empty `save` is the saved progress the
    // game starts from (the user data file's text).
    // `windowed`: a real window on the display (needs one, such as Xvfb's) instead of the offscreen screen.
    // `render` false: logic only, no graphics at all (as --no-render), for long runs.
    explicit LevelSession(const std::string& name, const std::string& save = "", bool windowed = false,
                          bool render = true);
    // The same on a platform of the caller's choice (logic only, another screen size).
    LevelSession(const std::string& name, const std::string& save, const engine::PlatformOptions& platform);
    // A headless platform of the given size, drawn or logic only.
    static engine::PlatformOptions Headless(int width, int height, bool render);
    ~LevelSession();

    // One frame, with the pointer events queued since the last one.
    void Frame();
    // Frames then keep the wall clock's pace (one every 1/60 s), for tests that listen to the
    // sound, which plays in real time.
    void KeepRealTime() { realTime_ = true; }
    // Runs frames until `done` holds: the frames it took, or nullopt after maxFrames.
    std::optional<int> RunUntil(const std::function<bool()>& done, int maxFrames);
    // Runs frames until the log has `line` once more than now.
    std::optional<int> RunUntilLogged(const std::string& line, int maxFrames);

    // Called before every frame once its input events are in, as the game feeds its autoplayer.
    void BeforeEachFrame(std::function<void()> feed) { beforeFrame_ = std::move(feed); }

    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    Vector2 pointer() const { return pointer_; }

    Data& data();
    MainManager& main() { return *main_; }
    // The handle of a body part, and where it is drawn.
    PlayerIkUi* Handle(PlayerIkType type);
    Vector2 HandleScreen(PlayerIkType type);
    // A world point on the screen, through the main camera.
    Vector2 Screen(Vector3 world);
    Enemy& TargetEnemy();
    // The world point of an enemy's chest.
    Vector3 Chest(Enemy& enemy);

    int Count(const std::string& line) const;
    bool Logged(const std::string& line) const { return Count(line) > 0; }
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& exceptions() const { return exceptions_; }
    std::string ReadSave() const;
    bool Screenshot(const std::string& path);
    engine::PlatformLoop& platform() { return *platform_; }
    // The frame loop, for a test that looks at the world between two phases of a frame.
    engine::FrameLoop& loop() { return loop_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    engine::Scene scene_{"Main"};
    engine::FrameLoop loop_{scene_};
    std::unique_ptr<engine::PlatformLoop> platform_;
    MainManager* main_ = nullptr;
    std::vector<std::function<void()>> pending_;
    std::function<void()> beforeFrame_;
    Vector2 pointer_;
    std::vector<std::string> lines_;
    std::vector<std::string> exceptions_;
    int logId_ = 0;
    bool realTime_ = false;
    std::chrono::steady_clock::time_point nextFrame_;
};
