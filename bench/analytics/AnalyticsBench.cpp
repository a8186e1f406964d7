// What analytics cost the frame: 10,000 events logged through the wrapper (each like a level
// end, three double parameters) and handed to the store at the frame boundary, all on the main
// thread; the database work runs on the store's writer thread and is measured apart. Logging
// must stay below 2 microseconds an event on the main thread, or the run reports an error.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Engine.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/AsyncFileWriter.h"
#include "engine/runtime/MainThread.h"
#include "engine/sdk/Analytics.h"
#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"

namespace {

constexpr int kEvents = 10000;
constexpr double kBudgetSeconds = 2e-6;

using Pelto::FirebaseWrapper;
using Param = FirebaseWrapper::Param;

// A ready wrapper over a fresh database of its own.
struct ReadyAnalytics {
    explicit ReadyAnalytics(const char* name) {
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder.string());
        Log::SetEcho(false);
        firebase = std::make_unique<FirebaseWrapper>(std::make_shared<engine::AsyncFileWriter>());
        firebase->Initialize(false, false);
        engine::MainThread::RunPosted();
        firebase->SetUserProperty({{"test_group_0", "A"}});
        engine::sdk::Analytics::Flush();
    }
    ~ReadyAnalytics() {
        firebase.reset();
        engine::sdk::Analytics::Shutdown();
        std::filesystem::remove_all(folder);
        Log::SetEcho(true);
    }
    std::filesystem::path folder;
    std::unique_ptr<FirebaseWrapper> firebase;
};

void ReportPerEvent(benchmark::State& state, double mainThreadSeconds) {
    double perEvent = mainThreadSeconds / (static_cast<double>(state.iterations()) * kEvents);
    state.counters["us/event"] = perEvent * 1e6;
    state.SetItemsProcessed(state.iterations() * kEvents);
    if (perEvent > kBudgetSeconds)
        state.SkipWithError("logging costs more than 2 us an event on the main thread");
}

void BM_LogTenThousandEventsOnTheMainThread(benchmark::State& state) {
    ReadyAnalytics analytics("slowstrike-analytics-bench-log");
    double mainThreadSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEvents; ++i)
            analytics.firebase->AddEvent(FirebaseWrapper::EventType::LevelEnd,
                                         {Param("level_time", 12.5 + i), Param("avg_frame_time", 1.0 / 60.0),
                                          Param("total_play_time", 3600.0 + i)});
        engine::MainThread::RunPosted();  // the frame boundary hands the batch to the writer
        mainThreadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The writer's work belongs to the next benchmark, not to this frame.
        state.PauseTiming();
        engine::sdk::Analytics::Flush();
        state.ResumeTiming();
    }
    ReportPerEvent(state, mainThreadSeconds);
}
BENCHMARK(BM_LogTenThousandEventsOnTheMainThread)->Unit(benchmark::kMillisecond);

// The writer thread storing one frame of 10,000 such events in one transaction (flushed to disk).
void BM_StoreAFrameOfTenThousandEvents(benchmark::State& state) {
    ReadyAnalytics analytics("slowstrike-analytics-bench-store");
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kEvents; ++i)
            analytics.firebase->AddEvent(FirebaseWrapper::EventType::LevelEnd,
                                         {Param("level_time", 12.5 + i), Param("avg_frame_time", 1.0 / 60.0),
                                          Param("total_play_time", 3600.0 + i)});
        state.ResumeTiming();
        engine::sdk::Analytics::Flush();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_StoreAFrameOfTenThousandEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
