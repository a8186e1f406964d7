#include "GameSession.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "EngineSetup.h"
#include "PoseDump.h"
#include "ProcessMemory.h"
#include "StateDump.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/NewcomerPoser.h"
#include "autoplay/Playtest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/ui/Font.h"
#include "flow/GameManager.h"
#include "flow/GameTypes.h"
#include "flow/LevelManager.h"
#include "flow/MainManager.h"
#include "random/GameRandom.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "state/Data.h"
#include "state/LevelData.h"
#include "state/LevelList.h"
#ifdef __EMSCRIPTEN__
#include "WebHooks.h"
#else
#include "replay/ReplayExporter.h"
#endif

namespace {

constexpr const char* kMainScene = "Scenes/Main";

// The game's ad keys and the simulated ad network come from the settings folder. A network file
// that cannot be used is reported and the network keeps its defaults: ads never stop the game.
void ConfigureAds(const Options& options) {
    std::filesystem::path settings =
        options.settingsDir.empty() ? SLOWSTRIKE_SETTINGS_DIR : options.settingsDir;
    AdKeysSlowstrike::settingsFile = (settings / "ad_keys.json").string();
    try {
        engine::sdk::MaxSdk::Configure(engine::sdk::AdNetworkSettings::Load(settings / "ad_network.json"));
    } catch (const engine::sdk::AdNetworkSettingsError& error) {
        engine::Log::Error(std::string("[main] ") + error.what());
    }
    // What the remote-configuration service serves; without the file it cannot be reached.
    try {
        engine::sdk::RemoteConfigSettings::Load(settings / "remote_config.json");
    } catch (const engine::sdk::RemoteConfigSettingsError& error) {
        engine::Log::Error(std::string("[main] ") + error.what());
    }
    if (options.offline) {
        engine::Application::reachabilityOverride = engine::NetworkReachability::NotReachable;
        engine::sdk::RemoteConfigSettings::values.reset();
    }
}

// Returns the lock that keeps the data folder to this process; the caller holds it to the end.
std::unique_ptr<engine::InstanceLock> Configure(const Options& options) {
    engine::Resources::SetContentRoot(options.contentDir.empty() ? SLOWSTRIKE_CONTENT_DIR
                                                                 : options.contentDir);
    // The build's own files ("Pelto/buildVersion") live in the build tree, not in content/.
    engine::Resources::AddContentRoot(SLOWSTRIKE_GENERATED_CONTENT_DIR);
    if (!options.dataDir.empty())
        engine::Application::SetPersistentDataPath(options.dataDir);
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    std::unique_ptr<engine::InstanceLock> lock;
#ifndef __EMSCRIPTEN__
    // Before anything in the folder is read: a second game there would save over the first's progress.
    // (A browser's storage belongs to the page, which has no other process to keep out.)
    lock = std::make_unique<engine::InstanceLock>(engine::Application::persistentDataPath());
#endif
    // A process killed mid-save leaves its temporary behind; the saves themselves are whole.
    if (int removed = engine::files::RemoveStaleTemporaries(engine::Application::persistentDataPath()))
        engine::Log::Info(fmt::format("[main] removed {} unfinished temporary files", removed));
    RegisterGameTypes();
    ConfigureAds(options);
    GameRandom::FixInstallSeed(options.seed);
    return lock;
}

// The content's images: few and small (some 200 KB of PNG), decoded while the window is made.
std::vector<std::filesystem::path> ContentImages() {
    std::vector<std::filesystem::path> images;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(engine::Resources::contentRoot(), error), end;
         !error && entry != end; entry.increment(error))
        if (entry->path().extension() == ".png")
            images.push_back(entry->path());
    return images;
}

// Builds the main scene from its content file: the scene root with the game and its managers.
engine::GameObject* LoadMainScene() {
    auto scene = engine::Resources::Load<engine::Prefab>(kMainScene);
    if (!scene)
        throw std::runtime_error(std::string("the main scene \"") + kMainScene + "\" is missing from " +
                                 engine::Resources::contentRoot().string());
    return engine::Instantiate(scene->root(), nullptr);
}

// One line per ended attempt, then a summary: what a person watching the run wants to know.
// With --report-memory the line ends with the memory the process holds as the next attempt begins.
std::unique_ptr<AutoPlayer> MakeAutoPlayer(const Options& options) {
    if (!options.autoplay)
        return nullptr;
    bool reportMemory = options.reportMemory;
    std::unique_ptr<Poser> poser;
    if (options.autoplayNewcomer)
        poser = std::make_unique<NewcomerPoser>();
    else
        poser = std::make_unique<ExpertPoser>(options.autoplayMistake);
    return std::make_unique<AutoPlayer>(
        options.levels, std::move(poser), [reportMemory](const AutoPlayer::Attempt& a) {
            std::printf("[AutoPlay] attempt %d: %s %s%s, game time %.2f s, wall time %.2f s", a.attempts,
                        a.level.c_str(), a.cleared ? "cleared" : "failed",
                        a.replayShown ? " (replay shown)" : "", a.gameTime, a.wallSeconds);
            if (reportMemory) {
                ProcessMemory memory = SampleProcessMemory();
                std::printf(", rss %ld KiB, heap %ld KiB", memory.residentKiB, memory.heapInUseKiB);
            }
            std::printf("\n");
            std::fflush(stdout);
        });
}

// The playtest plays every level of the list, whichever test group the save is in, each level in
// turn being the only one the level manager knows.
std::unique_ptr<Playtest> MakePlaytest(const Options& options) {
    if (!options.playtest)
        return nullptr;
    auto list = engine::Resources::Load<LevelList>("Levels/LevelList");
    if (!list || list->names.empty())
        throw std::runtime_error("the playtest found no levels in Levels/LevelList");
    auto chooseLevel = [](const std::string& name) {
        GameManager* game = GameManager::instance();
        LevelManager* levels = game ? game->levelManager() : nullptr;
        if (!levels)
            return;
        const std::shared_ptr<LevelList>& now = levels->levelList();
        if (now && now->names.size() == 1 && now->names.front() == name)
            return;
        auto only = std::make_shared<LevelList>();
        only->names = {name};
        levels->SetLevelList(only);
    };
    auto progress = [](const std::string& line) {
        std::fprintf(stderr, "[Playtest] %s\n", line.c_str());
        std::fflush(stderr);
    };
    // A thousand attempts log far too much to read; what goes wrong still shows.
    engine::Log::SetEcho(false);
    engine::Log::Subscribe([](const std::string& line, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error || type == engine::LogType::Exception)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    std::fprintf(stderr, "[Playtest] %zu levels, %d attempts each as newcomer and as expert\n",
                 list->names.size(), options.attempts);
    return std::make_unique<Playtest>(list->names, options.attempts, chooseLevel, progress);
}

#ifndef __EMSCRIPTEN__
// Ten minutes of 60 fps frames: far more than a level and its replay take.
constexpr int kExportFrameLimit = 36000;

// Throws when the replay video was not written, saying why.
void ReportExport(const ReplayExporter& exporter, std::optional<int> frameLimit) {
    if (exporter.state() == ReplayExporter::State::Done) {
        engine::Log::Info("[main] replay video " + exporter.path().string());
        return;
    }
    if (exporter.state() == ReplayExporter::State::Failed)
        throw std::runtime_error("the replay video was not written: " + exporter.error());
    throw std::runtime_error(
        exporter.state() == ReplayExporter::State::Waiting
            ? fmt::format("the replay video was not written: no level reached its replay in {} frames",
                          frameLimit.value_or(0))
            : fmt::format("the replay video was not written: the run ended mid-replay, after {} frames",
                          frameLimit.value_or(0)));
}

// While a replay is captured, a line every second of video, so a long export is seen to move.
// `reported` is the frames already reported, kept by the caller.
void ReportExportProgress(const ReplayExporter& exporter, int& reported) {
    int captured = exporter.framesCaptured();
    int second = exporter.settings().framesPerSecond;
    if (exporter.state() != ReplayExporter::State::Capturing || captured < reported + second)
        return;
    reported = captured - captured % second;
    std::printf("[main] exporting the replay: %d s of video captured\n", reported / second);
    std::fflush(stdout);
}
#endif

// A scripted run ends with one line: how much of the script ran and where the game stands.
void ReportScript(const engine::InputScript& script, const std::string& file, int frames, MainManager* main) {
    Data* data = main ? main->data() : nullptr;
    LevelData* level = data ? data->level.get() : nullptr;
    std::string where = level ? level->name + (level->cleared  ? " cleared"
                                               : level->failed ? " failed"
                                                               : " in play")
                              : "no level yet";
    std::printf("[main] script %s: %zu of %zu events in %d frames; %s\n", file.c_str(), script.delivered(),
                script.events().size(), frames, where.c_str());
    std::fflush(stdout);
}

const char* SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

}  // namespace

GameSession::Setup::Setup(const Options& options) {
    lock = Configure(options);
    // Before the window: the windowing library keeps handlers that are already there.
    engine::StopSignals::Install();
}

GameSession::GameSession(const Options& options)
    : options_(options), setup_(options), scene_("Main"), loop_(scene_) {
    engine::Scene::SetActive(&scene_);
    SetUpEngine(loop_);
    engine::PlatformOptions platformOptions;
    platformOptions.headless = options.headless;
    platformOptions.render = options.render;
#ifdef __EMSCRIPTEN__
    // The page's canvas: a phone's 540x960, scaled by the page to fit (web/index.html).
    platformOptions.window = {"Slowstrike", options.windowWidth.value_or(540),
                              options.windowHeight.value_or(960), false};
#else
    // No size asked for: the window fits the display (see WindowOptions).
    platformOptions.window = {"Slowstrike", options.windowWidth.value_or(0), options.windowHeight.value_or(0),
                              true};
#endif
    platformOptions.inputScript = options.script;
    // Started while the window opens; the main scene's first sound, text and images wait for them.
    platformOptions.whileOpening = [] {
        engine::AudioDevice::OpenInBackground();
        engine::Font::PreloadDefault();
        engine::Texture2D::DecodeAhead(ContentImages());
    };
    platform_ = std::make_unique<engine::PlatformLoop>(loop_, platformOptions);
    main_ = LoadMainScene()->GetComponent<MainManager>();
    // The main scene has read its first level: its meshes, textures and drawing states are made now.
    platform_->Prepare();
#ifdef __EMSCRIPTEN__
    web_hooks::Watch(main_);
#endif
    autoplayer_ = MakeAutoPlayer(options);
    playtest_ = MakePlaytest(options);
    frameLimit_ = options.frames;
    if (!options.exportReplay.empty()) {
#ifdef __EMSCRIPTEN__
        throw std::invalid_argument(
            "--export-replay: the browser build keeps replays with the page's recorder");
#else
        auto currentLevel = [main = main_]() -> LevelData* {
            Data* data = main ? main->data() : nullptr;
            return data ? data->level.get() : nullptr;
        };
        exporter_ =
            std::make_unique<ReplayExporter>(platform_->renderer(), currentLevel, options.exportReplay);
        // Said now rather than after a whole attempt.
        if (exporter_->state() == ReplayExporter::State::Failed)
            throw std::runtime_error("the replay video cannot be written: " + exporter_->error());
        // A headless run that never clears its level must still end.
        if (!frameLimit_ && options.headless)
            frameLimit_ = kExportFrameLimit;
#endif
    }
    if (!options.dumpPoses.empty())
        poses_.emplace(options.dumpPoses);
    // As if a frame had just ended, so the first one is drawn at once rather than a frame's time
    // after start-up, and still steps a frame's time.
    started_ = Clock::now();
    last_ = started_ - kFrameTime;
}

void GameSession::RunFrame(float dt) {
    loop_.RunFrame(dt);
    if (poses_)
        poses_->WriteFrame(scene_);
}

GameSession::~GameSession() {
#ifdef __EMSCRIPTEN__
    web_hooks::Watch(nullptr);
#endif
}

bool GameSession::exportFinished() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return exporter_ && exporter_->finished();
#endif
}

bool GameSession::exportHoldsReplay() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return exporter_ && exporter_->holdsReplay();
#endif
}

bool GameSession::Step() {
    // An attempt that never ends would hold an autoplay run for ever.
    constexpr int kMaxFramesPerAttempt = 60 * 600;
    if (frameLimit_ && frame_ >= *frameLimit_)
        return false;
    ++frame_;
    // An autoplay run goes on to its last attempt; the export just has to be done by then.
    if (exportFinished() && !autoplayer_)
        return false;
    if (!platform_->PumpEvents())
        return false;
    // A game in the background does not play, as on a phone: no frame runs until it is back.
    if (engine::ApplicationLifecycle::paused()) {
#ifndef __EMSCRIPTEN__
        if (!options_.headless)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
        last_ = Clock::now();
        return true;
    }
    if (playtest_) {
        playtest_->Feed(main_ ? main_->data() : nullptr);
        if (playtest_->finished())
            return false;
    }
    // While a replay pass is being exported the autoplayer keeps its finger off "next".
    if (autoplayer_ && !exportHoldsReplay()) {
        autoplayer_->Feed(main_ ? main_->data() : nullptr);
        if (autoplayer_->finished())
            return false;
        attemptFrames_ = autoplayer_->ended() == attemptsSeen_ ? attemptFrames_ + 1 : 0;
        attemptsSeen_ = autoplayer_->ended();
        if (attemptFrames_ > kMaxFramesPerAttempt)
            throw std::runtime_error(fmt::format("autoplay: attempt {} did not end within {} frames",
                                                 attemptsSeen_ + 1, kMaxFramesPerAttempt));
    }
#ifndef __EMSCRIPTEN__
    if (exporter_)
        ReportExportProgress(*exporter_, exportFramesReported_);
#endif
    auto workStart = Clock::now();
    if (options_.headless) {
        RunFrame(options_.dt);
    } else {
#ifndef __EMSCRIPTEN__
        // About 60 frames a second, whatever the display's swap does. The browser paces its
        // animation frames itself.
        std::this_thread::sleep_until(last_ + kFrameTime);
#endif
        auto now = Clock::now();
        workStart = now;
        RunFrame(std::chrono::duration<float>(now - last_).count());
        last_ = now;
        // How soon a player sees the game (bench/startup waits for this line).
        if (frame_ == 1)
            engine::Log::Info("[main] first frame shown");
    }
    double work = std::chrono::duration<double>(Clock::now() - workStart).count();
    workSeconds_ += work;
    longestWorkSeconds_ = std::max(longestWorkSeconds_, work);
    ++workFrames_;
    return true;
}

GameSession::FrameTimes GameSession::TakeFrameTimes() {
    FrameTimes times;
    times.frames = workFrames_;
    if (workFrames_ > 0)
        times.meanMs = workSeconds_ * 1000.0 / workFrames_;
    times.longestMs = longestWorkSeconds_ * 1000.0;
    workSeconds_ = longestWorkSeconds_ = 0.0;
    workFrames_ = 0;
    return times;
}

bool GameSession::TakeFrameTimesEvery(int frames, FrameTimes& times) {
    if (workFrames_ < frames)
        return false;
    times = TakeFrameTimes();
    return true;
}

int GameSession::Finish() {
#ifndef __EMSCRIPTEN__
    if (exporter_) {
        exporter_->WaitForFile();
        ReportExport(*exporter_, frameLimit_);
    }
#endif
    if (const engine::InputScript* script = platform_->script())
        ReportScript(*script, options_.script, frame_, main_);
    if (!options_.screenshot.empty()) {
        if (!platform_->renderer().SaveScreenshot(options_.screenshot))
            throw std::runtime_error("could not write the screenshot " + options_.screenshot);
        engine::Log::Info("[main] screenshot " + options_.screenshot);
    }
    if (!options_.dumpState.empty())
        DumpSceneState(scene_, options_.dumpState);
    int status = 0;
    if (playtest_) {
        double wall = std::chrono::duration<double>(Clock::now() - started_).count();
        std::fprintf(stderr, "[Playtest] done in %.1f s wall time\n", wall);
        std::string report =
            options_.json ? Playtest::Json(playtest_->figures()) : Playtest::Table(playtest_->figures());
        std::fwrite(report.data(), 1, report.size(), stdout);
        std::fflush(stdout);
        status = playtest_->finished() ? 0 : 1;
    }
    if (autoplayer_) {
        double wall = std::chrono::duration<double>(Clock::now() - started_).count();
        std::printf("[AutoPlay] done: %d of %d attempts, %d cleared, %d failed, %.2f s wall time\n",
                    autoplayer_->ended(), options_.levels, autoplayer_->cleared(), autoplayer_->failed(),
                    wall);
        std::fflush(stdout);
        status = autoplayer_->finished() ? 0 : 1;
    }
    scene_.Clear();
    // What the last frames logged reaches the analytics database before the program ends.
    engine::sdk::Analytics::Shutdown();
    if (int signal = engine::StopSignals::received()) {
        engine::Log::Info(fmt::format("[main] stopped by {}", SignalName(signal)));
        // As a shell reports a run ended by a signal, though this one ended in order.
        status = 128 + signal;
    }
    return status;
}

void FlushSaves() {
    engine::AsyncFileWriter::Shared()->WaitIdle();
    engine::MainThread::RunPosted();
}
