/*
 * Runs the game's main scene inside the test process and steps it one frame at a time. The
 * constructor prepares a private data folder, the process-wide engine state and the platform, then
 * instantiates the main prefab; the destructor takes these down again so that another session can
 * follow. Pointer calls only queue events, which the next Frame delivers before the game's own
 * step. Log lines gather in one list, and the waiting and counting methods read the game's
 * progress from it.
 */
#include "LevelSession.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineSetup.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyWeakPointUi.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PlayerPrefs.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "player/Player.h"
#include "player/PlayerIkUi.h"
#include "state/Data.h"
#include "state/FileIoUtil.h"
#include "state/UserData.h"

engine::PlatformOptions LevelSession::Headless(int width, int height, bool render) {
    engine::PlatformOptions options;
    options.headless = true;
    options.render = render;
    options.window = {"Slowstrike", width, height, true};
    return options;
}

// Both platforms come from the same options, so a windowed session differs from a headless one
// only in the cleared flag.
LevelSession::LevelSession(const std::string& name, const std::string& save, bool windowed, bool render)
    : LevelSession(name, save, [windowed, render] {
          engine::PlatformOptions options = Headless(540, 960, render);
          options.headless = !windowed;
          return options;
      }()) {}

LevelSession::LevelSession(const std::string& name, const std::string& save,
                           const engine::PlatformOptions& platform) {
    // The process id too: other checkouts on the machine run the same tests at the same time.
    folder_ = (std::filesystem::temp_directory_path() /
               ("slowstrike-e2e-" + name + "-" + std::to_string(::getpid())))
                  .string();
    // A process id can come round again, so a folder left by a run that ended early must not leak
    // its save into this one.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    if (!save.empty()) {
        std::filesystem::path file = std::filesystem::path(folder_) / "data" / UserData::kPath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the save is complete on
        // disk before the game starts.
        std::ofstream(file) << save;
    }
    Time::Reset();
    Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(folder_ + "/data");
    // The preferences (the ad SDK's consent among them) are this session's folder's, not the last one's.
    engine::PlayerPrefs::Reload();
    RegisterGameTypes();
    // Subscribed before the prefab is instantiated, so lines logged while the scene starts count
    // too. An exception's line goes into both lists.
    logId_ = Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType type) {
        lines_.push_back(line);
        if (type == engine::LogType::Exception)
            exceptions_.push_back(line);
    });
    engine::Scene::SetActive(&scene_);
    SetUpEngine(loop_);
    platform_ = std::make_unique<engine::PlatformLoop>(loop_, platform);
    auto prefab = Resources::Load<Prefab>("Scenes/Main");
    main_ = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
}

LevelSession::~LevelSession() {
    // The scene goes first, while the platform and the log subscription still exist, so lines
    // logged during its teardown still reach live vectors.
    scene_.Clear();
    platform_.reset();
    engine::Scene::SetActive(nullptr);
    Log::Unsubscribe(logId_);
    Resources::UnloadAll();
    Time::Reset();
    // Pending saves must finish before the folder is removed below.
    FileIoUtil::WaitForSaves();
    // The ad SDK lives for the process: the next session starts it afresh, as a new process would.
    engine::sdk::MaxSdk::Reset();
    engine::PlayerPrefs::Reload();
    std::filesystem::remove_all(folder_);
}

void LevelSession::Frame() {
    if (realTime_) {
        auto now = std::chrono::steady_clock::now();
        // A late frame moves the schedule instead of being caught up: due at 90 ms but reached at
        // 100 ms, the next is due at about 116.7 ms, with no burst of short frames.
        if (nextFrame_ > now)
            std::this_thread::sleep_until(nextFrame_);
        else
            nextFrame_ = now;  // behind: start the pace again from here
        nextFrame_ += std::chrono::microseconds(16667);
    }
    platform_->PumpEvents();
    for (auto& event : pending_)
        event();
    pending_.clear();
    if (beforeFrame_)
        beforeFrame_();
    // The game's step stays 1/60 s even when the wall clock runs late.
    loop_.RunFrame(1.0f / 60.0f);
}

// The condition is tested only after a frame, so one that already holds still costs a frame and
// returns 1. A condition that is never true simply runs maxFrames frames.
std::optional<int> LevelSession::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        Frame();
        if (done())
            return frame;
    }
    return std::nullopt;
}

std::optional<int> LevelSession::RunUntilLogged(const std::string& line, int maxFrames) {
    // Earlier occurrences don't count: with two already logged, the wait ends at the third.
    int before = Count(line);
    return RunUntil([&] { return Count(line) > before; }, maxFrames);
}

void LevelSession::PointerDown(Vector2 screen) {
    // The stored position changes at once, while the game sees the event in the next Frame.
    pointer_ = screen;
    pending_.push_back([screen] { engine::Input::PointerDown(-1, screen); });
}
void LevelSession::PointerMove(Vector2 screen) {
    pointer_ = screen;
    pending_.push_back([screen] { engine::Input::PointerMove(-1, screen); });
}
void LevelSession::PointerUp(Vector2 screen) {
    pointer_ = screen;
    pending_.push_back([screen] { engine::Input::PointerUp(-1, screen); });
}

Data& LevelSession::data() {
    return *main_->data();
}

// Empty references are skipped, and null means that no handle has this type.
PlayerIkUi* LevelSession::Handle(PlayerIkType type) {
    for (const Ref<PlayerIkUi>& handle : data().level->player->iKUis())
        if (handle && handle->ikType() == type)
            return handle.get();
    return nullptr;
}

// The limb must have a handle, since the result is dereferenced directly.
Vector2 LevelSession::HandleScreen(PlayerIkType type) {
    Vector3 position = engine::RectTransform::Of(Handle(type)->gameObject())->position();
    return {position.x, position.y};
}

Vector2 LevelSession::Screen(Vector3 world) {
    Vector3 point = engine::Camera::main()->WorldToScreenPoint(world);
    return {point.x, point.y};
}

// Looked up on each call, because the target changes as the level moves on to its next enemy.
Enemy& LevelSession::TargetEnemy() {
    return *data().level->targetEnemy;
}

Vector3 LevelSession::Chest(Enemy& enemy) {
    return enemy.animator()->GetBoneTransform(engine::HumanBodyBones::Chest)->position();
}

int LevelSession::Count(const std::string& line) const {
    // Whole lines are compared, so a line with extra text after the given one isn't counted.
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

std::string LevelSession::ReadSave() const {
    // Waits for pending writes so that the text read is the latest save; a file that can't be
    // opened gives an empty string.
    FileIoUtil::WaitForSaves();
    std::ifstream in(folder_ + "/data/" + UserData::kPath);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool LevelSession::Screenshot(const std::string& path) {
    return platform_->renderer().SaveScreenshot(path);
}
