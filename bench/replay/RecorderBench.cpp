// What recording and replaying one frame of a level costs: the real fighter's hierarchy with one
// transform recorder per object, and the level recorder. Recording must allocate nothing per
// frame; the "allocations/frame" counter shows it, and a frame that allocates fails the run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "Engine.h"
#include "engine/runtime/Application.h"
#include "flow/GameTypes.h"
#include "replay/LevelRecorder.h"
#include "replay/TransformRecorder.h"
#include "state/Data.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the program is counted. Kept out of line so that the compiler does not pair
// an inlined malloc with an inlined free and mistake the pair for a mismatched new and delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The fighter in a scene of its own, recording like a level in play.
struct RecordedLevel {
    RecordedLevel() {
        Time::Reset();
        RegisterGameTypes();
        Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        // The shared state loads (and writes) a user save: keep it out of the way.
        engine::Application::SetPersistentDataPath(
            (std::filesystem::temp_directory_path() / "slowstrike-replay-bench").string());
        data = std::make_unique<Data>();
        engine::Scene::SetActive(&scene);
        auto prefab = Resources::Load<Prefab>("Players/Fighter");
        character = engine::Instantiate(prefab->root());
        AddRecorders(character->transform());
        levelRecorder = character->AddComponent<LevelRecorder>();
        data->level->replayMinTimeScale = 0.25f;
        Record();
    }
    ~RecordedLevel() {
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }
    void AddRecorders(Transform* t) {
        recorders.push_back(t->gameObject()->AddComponent<TransformRecorder>());
        for (int i = 0; i < t->childCount(); ++i)
            AddRecorders(t->GetChild(i));
    }
    void Record() {
        for (TransformRecorder* r : recorders)
            r->Record();
        levelRecorder->Record();
        frames = 0;
    }
    // One frame's late update: the character moves a little, then every recorder steps.
    void Frame() {
        character->transform()->SetPosition({0.01f * static_cast<float>(frames), 0, 0});
        for (TransformRecorder* r : recorders)
            r->ManualLateUpdate();
        levelRecorder->ManualLateUpdate(*data);
        ++frames;
    }

    engine::Scene scene{"bench"};
    GameObject* character = nullptr;
    std::vector<TransformRecorder*> recorders;
    LevelRecorder* levelRecorder = nullptr;
    std::unique_ptr<Data> data;
    int frames = 0;
};

void BM_RecordFrame(benchmark::State& state) {
    RecordedLevel level;
    Time::deltaTime = 1.0f / 60.0f;
    long allocated = 0;
    long recorded = 0;
    for (auto _ : state) {
        if (level.frames == LevelRecorder::_capacity) {
            // A level of a minute is over: start the next recording into the same lists.
            state.PauseTiming();
            level.Record();
            state.ResumeTiming();
        }
        const long before = allocations.load(std::memory_order_relaxed);
        level.Frame();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++recorded;
    }
    state.counters["recorders"] = static_cast<double>(level.recorders.size() + 1);
    state.counters["allocations/frame"] = static_cast<double>(allocated) / static_cast<double>(recorded);
    if (allocated != 0)
        state.SkipWithError("recording a frame allocated memory");
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond);

void BM_ReplayFrame(benchmark::State& state) {
    RecordedLevel level;
    Time::deltaTime = 1.0f / 60.0f;
    for (int frame = 0; frame < LevelRecorder::_capacity; ++frame)
        level.Frame();
    auto replay = [&] {
        for (TransformRecorder* r : level.recorders)
            r->Play();
        level.levelRecorder->StartReplay();
    };
    replay();
    long allocated = 0;
    long replayed = 0;
    for (auto _ : state) {
        if (level.levelRecorder->normalizedTime() >= 1.0f) {
            state.PauseTiming();
            replay();
            state.ResumeTiming();
        }
        const long before = allocations.load(std::memory_order_relaxed);
        Time::deltaTime = 1.0f / 60.0f;  // the level recorder sets the time scale; keep the clock fixed
        for (TransformRecorder* r : level.recorders)
            r->ManualLateUpdate();
        level.levelRecorder->ManualLateUpdate(*level.data);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++replayed;
    }
    state.counters["allocations/frame"] = static_cast<double>(allocated) / static_cast<double>(replayed);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
