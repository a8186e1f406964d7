#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "EngineSetup.h"
#include "Options.h"
#include "PoseDump.h"
#include "ProcessMemory.h"
#include "StateDump.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/ExpertPoser.h"
#include "autoplay/NewcomerPoser.h"
#include "autoplay/Playtest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/InstanceLock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AnalyticsReport.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/RemoteConfig.h"
#include "flow/GameManager.h"
#include "flow/GameTypes.h"
#include "flow/LevelManager.h"
#include "flow/MainManager.h"
#include "random/GameRandom.h"
#include "replay/ReplayExporter.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "state/Data.h"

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
    // Before anything in the folder is read: a second game there would save over the first's progress.
    auto lock = std::make_unique<engine::InstanceLock>(engine::Application::persistentDataPath());
    // A process killed mid-save leaves its temporary behind; the saves themselves are whole.
    if (int removed = engine::files::RemoveStaleTemporaries(engine::Application::persistentDataPath()))
        engine::Log::Info(fmt::format("[main] removed {} unfinished temporary files", removed));
    RegisterGameTypes();
    ConfigureAds(options);
    GameRandom::FixInstallSeed(options.seed);
    return lock;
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
void ReportExportProgress(const ReplayExporter& exporter) {
    static int reported = 0;
    int captured = exporter.framesCaptured();
    int second = exporter.settings().framesPerSecond;
    if (exporter.state() != ReplayExporter::State::Capturing || captured < reported + second)
        return;
    reported = captured - captured % second;
    std::printf("[main] exporting the replay: %d s of video captured\n", reported / second);
    std::fflush(stdout);
}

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

// Everything the run asked to save reaches the disk before the process ends; a save that fails
// now is still logged.
void FlushSaves() {
    engine::AsyncFileWriter::Shared()->WaitIdle();
    engine::MainThread::RunPosted();
}

const char* SignalName(int signal) {
    return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal";
}

int Run(const Options& options) {
    std::unique_ptr<engine::InstanceLock> lock = Configure(options);
    // Before the window: the windowing library keeps handlers that are already there.
    engine::StopSignals::Install();
    engine::Scene scene("Main");
    engine::Scene::SetActive(&scene);
    engine::FrameLoop loop(scene);
    SetUpEngine(loop);
    engine::PlatformOptions platformOptions;
    platformOptions.headless = options.headless;
    platformOptions.render = options.render;
    // No size asked for: the window fits the display (see WindowOptions).
    platformOptions.window = {"Slowstrike", options.windowWidth.value_or(0), options.windowHeight.value_or(0),
                              true};
    platformOptions.inputScript = options.script;
    // Declared after the loop, so the window and renderer go first.
    engine::PlatformLoop platform(loop, platformOptions);
    MainManager* main = LoadMainScene()->GetComponent<MainManager>();
    // The main scene has read its first level: its meshes, textures and drawing states are made now.
    platform.Prepare();
    std::unique_ptr<AutoPlayer> autoplayer = MakeAutoPlayer(options);
    std::unique_ptr<Playtest> playtest = MakePlaytest(options);
    std::unique_ptr<ReplayExporter> exporter;
    std::optional<int> frameLimit = options.frames;
    if (!options.exportReplay.empty()) {
        auto currentLevel = [main]() -> LevelData* {
            Data* data = main ? main->data() : nullptr;
            return data ? data->level.get() : nullptr;
        };
        exporter = std::make_unique<ReplayExporter>(platform.renderer(), currentLevel, options.exportReplay);
        // Said now rather than after a whole attempt.
        if (exporter->state() == ReplayExporter::State::Failed)
            throw std::runtime_error("the replay video cannot be written: " + exporter->error());
        // A headless run that never clears its level must still end.
        if (!frameLimit && options.headless)
            frameLimit = kExportFrameLimit;
    }

    std::optional<PoseDump> poses;
    if (!options.dumpPoses.empty())
        poses.emplace(options.dumpPoses);
    auto runFrame = [&](float dt) {
        loop.RunFrame(dt);
        if (poses)
            poses->WriteFrame(scene);
    };

    using Clock = std::chrono::steady_clock;
    // As if a frame had just ended, so the first one is drawn at once rather than a frame's time
    // after start-up, and still steps a frame's time.
    constexpr auto kFrameTime = std::chrono::microseconds(16667);
    auto last = Clock::now() - kFrameTime;
    auto started = Clock::now();
    // An attempt that never ends would hold an autoplay run for ever.
    constexpr int kMaxFramesPerAttempt = 60 * 600;
    int attemptFrames = 0, attemptsSeen = 0;
    int frames = 0;
    for (int frame = 0; !frameLimit || frame < *frameLimit; ++frame, frames = frame) {
        // An autoplay run goes on to its last attempt; the export just has to be done by then.
        if (exporter && exporter->finished() && !autoplayer)
            break;
        if (!platform.PumpEvents())
            break;
        // A game in the background does not play, as on a phone: no frame runs until it is back.
        if (engine::ApplicationLifecycle::paused()) {
            if (!options.headless)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        if (playtest) {
            playtest->Feed(main ? main->data() : nullptr);
            if (playtest->finished())
                break;
        }
        // While a replay pass is being exported the autoplayer keeps its finger off "next".
        if (autoplayer && !(exporter && exporter->holdsReplay())) {
            autoplayer->Feed(main ? main->data() : nullptr);
            if (autoplayer->finished())
                break;
            attemptFrames = autoplayer->ended() == attemptsSeen ? attemptFrames + 1 : 0;
            attemptsSeen = autoplayer->ended();
            if (attemptFrames > kMaxFramesPerAttempt)
                throw std::runtime_error(fmt::format("autoplay: attempt {} did not end within {} frames",
                                                     attemptsSeen + 1, kMaxFramesPerAttempt));
        }
        if (exporter)
            ReportExportProgress(*exporter);
        if (options.headless) {
            runFrame(options.dt);
            continue;
        }
        // About 60 frames a second, whatever the display's swap does.
        std::this_thread::sleep_until(last + kFrameTime);
        auto now = Clock::now();
        runFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        // How soon a player sees the game (bench/startup waits for this line).
        if (frame == 0)
            engine::Log::Info("[main] first frame shown");
    }
    if (exporter) {
        exporter->WaitForFile();
        ReportExport(*exporter, frameLimit);
    }
    if (const engine::InputScript* script = platform.script())
        ReportScript(*script, options.script, frames, main);
    if (!options.screenshot.empty()) {
        if (!platform.renderer().SaveScreenshot(options.screenshot))
            throw std::runtime_error("could not write the screenshot " + options.screenshot);
        engine::Log::Info("[main] screenshot " + options.screenshot);
    }
    if (!options.dumpState.empty())
        DumpSceneState(scene, options.dumpState);
    int status = 0;
    if (playtest) {
        double wall = std::chrono::duration<double>(Clock::now() - started).count();
        std::fprintf(stderr, "[Playtest] done in %.1f s wall time\n", wall);
        std::string report =
            options.json ? Playtest::Json(playtest->figures()) : Playtest::Table(playtest->figures());
        std::fwrite(report.data(), 1, report.size(), stdout);
        std::fflush(stdout);
        status = playtest->finished() ? 0 : 1;
    }
    if (autoplayer) {
        double wall = std::chrono::duration<double>(Clock::now() - started).count();
        std::printf("[AutoPlay] done: %d of %d attempts, %d cleared, %d failed, %.2f s wall time\n",
                    autoplayer->ended(), options.levels, autoplayer->cleared(), autoplayer->failed(), wall);
        std::fflush(stdout);
        status = autoplayer->finished() ? 0 : 1;
    }
    scene.Clear();
    // What the last frames logged reaches the analytics database before the program ends.
    engine::sdk::Analytics::Shutdown();
    if (int signal = engine::StopSignals::received()) {
        engine::Log::Info(fmt::format("[main] stopped by {}", SignalName(signal)));
        // As a shell reports a run ended by a signal, though this one ended in order.
        status = 128 + signal;
    }
    return status;
}

// Prints what the analytics store of the data folder holds; reads only, never creates the file.
int PrintAnalytics(const Options& options) {
    if (!options.dataDir.empty())
        engine::Application::SetPersistentDataPath(options.dataDir);
    auto records = engine::sdk::ReadAnalyticsDatabase(engine::sdk::Analytics::DatabasePath());
    std::string text = options.analyticsJson ? engine::sdk::FormatAnalyticsJsonLines(records)
                                             : engine::sdk::FormatAnalyticsText(records);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "slowstrike: %s\n%s", error.what(), Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", Usage());
        return 0;
    }
    if (options.dev) {
        try {
            engine::Application::EnableDevelopmentTools();
        } catch (const std::logic_error& error) {
            std::fprintf(stderr, "slowstrike: --dev: %s\n", error.what());
            return 2;
        }
    }
    if (options.analytics || options.analyticsJson) {
        try {
            return PrintAnalytics(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "slowstrike: %s\n", error.what());
            return 1;
        }
    }
    // A playtest never touches the player's own progress: without a data folder it plays in one of
    // its own, removed after.
    std::filesystem::path scratch;
    if (options.playtest && options.dataDir.empty()) {
        scratch = std::filesystem::temp_directory_path() / fmt::format("slowstrike-playtest-{}", ::getpid());
        options.dataDir = scratch.string();
    }
    int status = 1;
    try {
        status = Run(options);
    } catch (const engine::InstanceLockError& error) {
        // Nothing of the folder was touched: there is nothing to flush, and the other game's saves
        // are its own.
        std::fprintf(stderr, "slowstrike: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
    FlushSaves();
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return status;
}
