// What a level costs the main thread before it plays: from the frame in which the game asks for the
// level's template to the end of the level's first frame, in CPU time of this thread. The real main
// scene runs logic-only (nothing drawn) with fixed 1/60 s frames.
//   cold: the first level of a process; only the main scene is loaded, so the level's characters,
//         meshes and clips are read from their files in that frame (the music is decoded on the
//         resource loader thread, which this thread's CPU time leaves out);
//   warm: a later attempt, with all of that already in the resource cache.
// The mesh benchmarks time one file on its own, read from its text and from its binary form.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Engine.h"
#include "EngineSetup.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBinary.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/Files.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "input/DfButton.h"
#include "level/Level.h"
#include "state/Data.h"
#include "state/GameData.h"
#include "state/LevelData.h"
#include "state/UserData.h"
#include "ui/UiManager.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::filesystem::path BenchFolder() {
    return std::filesystem::temp_directory_path() / fmt::format("slowstrike-level-bench-{}", getpid());
}

// The game as the executable runs it headless and logic-only, from a save that stands at `level`.
class LogicOnlyGame {
public:
    explicit LogicOnlyGame(int level) {
        std::filesystem::path data = BenchFolder() / "data";
        // The last game's saves are still queued: let them land before their folder goes.
        engine::AsyncFileWriter::Shared()->WaitIdle();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories((data / UserData::kPath).parent_path());
        std::ofstream(data / UserData::kPath)
            << fmt::format("{{\"level\":{0},\"totalLevel\":{0},\"test\":\"Default\"}}\n", level);
        engine::Application::SetPersistentDataPath(data.string());
        Time::Reset();
        engine::Scene::SetActive(&scene_);
        SetUpEngine(loop_);
        engine::PlatformOptions options;
        options.headless = true;
        options.render = false;
        options.window = {"Slowstrike", 540, 960, true};
        platform_ = std::make_unique<engine::PlatformLoop>(loop_, options);
        main_ = engine::Instantiate(Resources::Load<Prefab>("Scenes/Main")->root(), nullptr)
                    ->GetComponent<MainManager>();
    }
    ~LogicOnlyGame() {
        scene_.Clear();
        platform_.reset();
        engine::Scene::SetActive(nullptr);
        engine::AsyncFileWriter::Shared()->WaitIdle();
    }

    // Plays frames until a new level attempt starts; the CPU time of that frame and the next.
    // Throws if none starts within a second of frames.
    double LevelLoadSeconds() {
        std::shared_ptr<LevelData> before = main_->data() ? main_->data()->level : nullptr;
        for (int frame = 0; frame < 60; ++frame) {
            double asked = Frame();
            std::shared_ptr<LevelData> level = main_->data() ? main_->data()->level : nullptr;
            if (level && level != before && level->root)
                return asked + Frame();
        }
        throw std::runtime_error("no level started within 60 frames");
    }

    // The attempt goes on for a while, then the player presses the retry button.
    void PlayThenRetry() {
        for (int frame = 0; frame < 30; ++frame)
            Frame();
        main_->data()->game->ui->retryButton()->SetJustClicked(true);
    }

    const std::string& levelName() const { return main_->data()->level->name; }

private:
    double Frame() {
        double start = ThreadCpuSeconds();
        platform_->PumpEvents();
        loop_.RunFrame(1.0f / 60.0f);
        return ThreadCpuSeconds() - start;
    }

    engine::Scene scene_{"Main"};
    engine::FrameLoop loop_{scene_};
    std::unique_ptr<engine::PlatformLoop> platform_;
    MainManager* main_ = nullptr;
};

void SetUpOnce() {
    static bool done = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetEcho(false);
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        RegisterGameTypes();
        return true;
    }();
    (void)done;
}

// What the first attempt asks for besides the level: the level music, decoded whole (on the loader
// thread, unless it is already in the cache).
constexpr const char* kMusic = "Sounds/bgm_level";

enum class Load { Cold, ColdMusicReady, Warm };

// The level's place in the default group's list: 0 is Level01, 3 is Level04 (three enemies, the
// heaviest to build).
void BM_LevelLoad(benchmark::State& state, Load load) {
    SetUpOnce();
    const int level = static_cast<int>(state.range(0));
    std::string name;
    for (auto _ : state) {
        Resources::UnloadAll();
        // Held through the attempt, so the sound manager finds the music in the cache.
        std::shared_ptr<engine::Asset> music =
            load == Load::ColdMusicReady ? Resources::Load(kMusic) : nullptr;
        LogicOnlyGame game(level);
        double seconds = game.LevelLoadSeconds();
        if (load == Load::Warm) {
            game.PlayThenRetry();
            seconds = game.LevelLoadSeconds();
        }
        state.SetIterationTime(seconds);
        name = game.levelName();
    }
    state.SetLabel(name);
    engine::AsyncFileWriter::Shared()->WaitIdle();
    std::filesystem::remove_all(BenchFolder());
}
BENCHMARK_CAPTURE(BM_LevelLoad, cold, Load::Cold)
    ->Arg(0)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoad, cold_music_ready, Load::ColdMusicReady)
    ->Arg(0)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelLoad, warm, Load::Warm)
    ->Arg(0)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// One mesh file read into a mesh, as the resource loader does on first use.
void BM_ReadHumanoidMeshText(benchmark::State& state) {
    SetUpOnce();
    std::filesystem::path file = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Meshes/Humanoid.mesh.json";
    for (auto _ : state) {
        std::string text = *engine::files::ReadText(file);
        benchmark::DoNotOptimize(engine::ParseMesh(text, "Meshes/Humanoid"));
    }
}
BENCHMARK(BM_ReadHumanoidMeshText)->Unit(benchmark::kMicrosecond);

void BM_ReadHumanoidMeshBinary(benchmark::State& state) {
    SetUpOnce();
    std::filesystem::path file = std::filesystem::path(SLOWSTRIKE_CONTENT_DIR) / "Meshes/Humanoid.meshbin";
    for (auto _ : state) {
        std::string bytes = *engine::files::ReadText(file);
        benchmark::DoNotOptimize(engine::ReadMeshBinary(bytes, "Meshes/Humanoid.meshbin"));
    }
}
BENCHMARK(BM_ReadHumanoidMeshBinary)->Unit(benchmark::kMicrosecond);

}  // namespace
