#include "FrameRun.h"

#include <time.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "EngineSetup.h"
#include "autoplay/AutoPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/MaxSdk.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "fmt/format.h"
#include "services/ads/AdKeysSlowstrike.h"
#include "state/UserData.h"

namespace {

// An attempt of one level takes a few thousand frames; one that takes this many has stalled.
constexpr int kMaxFramesPerAttempt = 60 * 600;

// Widens the seconds before multiplying, so the sum is done in 64 bits: 2 s and 5 ns give
// 2000000005.
std::int64_t Nanos(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A content folder searched before content/ whose level list holds only the measured level, so
// every attempt, cleared or failed, plays it again.
void WriteSingleLevelList(const std::filesystem::path& root, const std::string& level) {
    // Checked before anything is written, so an unknown level leaves no half-made content folder
    // behind.
    if (!std::filesystem::exists(std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Levels" / level /
                                 "Level.prefab.json"))
        throw std::invalid_argument("frame_bench: there is no level \"" + level + "\" in " +
                                    SLOWSTRIKE_CONTENT_DIR "/Levels");
    std::filesystem::create_directories(root / "Levels");
    // The stream is a temporary that closes at the end of the statement, so the list is complete
    // on disk before the content roots are set. The name goes into the JSON unescaped and must
    // hold no quotes or backslashes.
    std::ofstream(root / "Levels" / "LevelList.asset.json")
        << R"({"type": "LevelList", "fields": {"names": [")" << level << R"("]}})" << '\n';
}

// A first start's save in the test group that plays the level: the white levels are played only
// by the "TestWhite" group, and a group drawn at random could filter the one level out of the list.
void WriteSave(const std::filesystem::path& data, const std::string& level) {
    std::filesystem::path file = data / UserData::kPath;
    std::filesystem::create_directories(file.parent_path());
    bool white = level.find("white") != std::string::npos;
    std::ofstream(file) << R"({"level":0,"totalLevel":0,"drawLineVibration":false,"test":")"
                        << (white ? "TestWhite" : "Default") << "\"}\n";
}

void Configure(const FrameRunOptions& options) {
    std::filesystem::path content = options.work / "content";
    WriteSingleLevelList(content, options.level);
    WriteSave(options.work / "data", options.level);
    engine::Time::Reset();
    // The game's log lines would bury the figures; they are still written, only not echoed.
    engine::Log::SetEcho(options.echoLog);
    engine::Resources::SetContentRoot(content);
    engine::Resources::AddContentRoot(SLOWSTRIKE_CONTENT_DIR);
    engine::Resources::AddContentRoot(SLOWSTRIKE_GENERATED_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(options.work / "data");
    std::filesystem::create_directories(options.work / "data");
    RegisterGameTypes();
    std::filesystem::path settings = SLOWSTRIKE_SETTINGS_DIR;
    AdKeysSlowstrike::settingsFile = (settings / "ad_keys.json").string();
    engine::sdk::MaxSdk::Configure(engine::sdk::AdNetworkSettings::Load(settings / "ad_network.json"));
    // No network, no ads: attempts follow each other, as the level is what is measured.
    engine::Application::reachabilityOverride = engine::NetworkReachability::NotReachable;
}

// Keeps the frame's figures once the first level has been asked for; load frames apart.
void Keep(FrameRunResult& result, const FrameSample& sample) {
    // A negative levelLoad marks a frame without a load. Values of -1, 7000000, -1 drop the first
    // frame as start-up, store the second as a load and keep the third as a level frame.
    if (sample.mainThread.levelLoad >= 0)
        result.levelLoads.push_back(sample.mainThread.levelLoad);
    else if (!result.levelLoads.empty())
        result.frames.push_back(sample);
}

}  // namespace

FrameRunResult PlayLevel(const FrameRunOptions& options) {
    Configure(options);
    FrameRunResult result;
    {
        engine::Scene scene("Main");
        engine::Scene::SetActive(&scene);
        engine::FrameLoop loop(scene);
        SetUpEngine(loop);
        engine::PlatformOptions platformOptions;
        platformOptions.headless = true;
        platformOptions.render = options.render;
        platformOptions.window = {"Slowstrike", 540, 960, true};
        engine::PlatformLoop platform(loop, platformOptions);
        auto mainScene = engine::Resources::Load<engine::Prefab>("Scenes/Main");
        if (!mainScene)
            throw std::runtime_error("frame_bench: the main scene is missing");
        MainManager* main = engine::Instantiate(mainScene->root(), nullptr)->GetComponent<MainManager>();
        platform.Prepare();  // as the game does before its first frame
        AutoPlayer player(options.attempts, false, [&](const AutoPlayer::Attempt& attempt) {
            result.attempts = attempt.attempts;
            result.cleared += attempt.cleared ? 1 : 0;
        });

        engine::FrameProfiler::SetEnabled(true);
        auto started = std::chrono::steady_clock::now();
        int attemptFrames = 0, attemptsSeen = 0;
        while (!player.finished()) {
            if (options.maxFrames > 0 && static_cast<int>(result.frames.size()) >= options.maxFrames)
                break;
            platform.PumpEvents();
            player.Feed(main ? main->data() : nullptr);
            attemptFrames = player.ended() == attemptsSeen ? attemptFrames + 1 : 0;
            attemptsSeen = player.ended();
            if (attemptFrames > kMaxFramesPerAttempt)
                throw std::runtime_error(
                    fmt::format("frame_bench: attempt {} of {} did not end within {} frames",
                                attemptsSeen + 1, options.level, kMaxFramesPerAttempt));
            FrameSample sample;
            std::int64_t wall = Nanos(CLOCK_MONOTONIC), process = Nanos(CLOCK_PROCESS_CPUTIME_ID);
            loop.RunFrame(options.dt);
            sample.allThreads = Nanos(CLOCK_PROCESS_CPUTIME_ID) - process;
            sample.wall = Nanos(CLOCK_MONOTONIC) - wall;
            sample.mainThread = engine::FrameProfiler::lastFrame();
            Keep(result, sample);
        }
        result.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        engine::FrameProfiler::SetEnabled(false);
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }
    engine::sdk::Analytics::Shutdown();
    engine::Resources::UnloadAll();
    return result;
}
