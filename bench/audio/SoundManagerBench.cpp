// The cost of one sound-manager update in a busy moment: four effects and two music tracks playing
// (one fading out), with a full cache of 32 clips to walk.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/sound/SoundManager.h"

namespace {

// Writes a mono 16-bit WAV of a quiet sine. At 8000 samples a second, 30 seconds make 240,000
// samples; 0.1 radian a sample is about 127 Hz.
void WriteTone(const std::filesystem::path& path, double seconds) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(static_cast<size_t>(seconds * info.samplerate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(4000.0 * std::sin(0.1 * static_cast<double>(i)));
    }
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

// Everything before the state loop is untimed setup: files first, then loaders and content root,
// then a manager brought into its busy state.
void BM_ManualUpdateBusy(benchmark::State& state) {
    // The process id keeps benchmark processes running side by side out of each other's folders.
    const auto root =
        std::filesystem::temp_directory_path() / fmt::format("slowstrike-sound-bench-{}", getpid());
    std::filesystem::create_directories(root / "Sounds");
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) {
        names.push_back(fmt::format("clip{:02}", i));
        WriteTone(root / "Sounds" / (names.back() + ".wav"), 30.0);
    }
    engine::RegisterAssetLoaders();
    engine::RegisterAudioTypes();
    engine::Resources::SetContentRoot(root);
    {
        engine::Scene scene("bench");
        engine::GameObject* object = engine::GameObject::Create("SoundManager", &scene);
        // Inactive until both fields below are set, so activation finds them in place. With
        // autoUpdate off, the updates are the ones made by hand here.
        object->SetActive(false);
        auto* manager = object->AddComponent<Pelto::SoundManager>();
        manager->assetRootPath = "Sounds";
        manager->autoUpdate = false;
        object->SetActive(true);

        for (const auto& name : names) {
            manager->clipManager->Load(name);
        }
        for (int i = 0; i < 4; ++i) {
            manager->PlaySe(names[static_cast<size_t>(i)], -3.0f, true);
        }
        manager->PlayBgm(names[4]);
        // Waits for the load before a step of zero seconds, so the manager can act on the loaded
        // clip without its clock moving. The same pair follows the second track.
        engine::Resources::WaitForPendingLoads();
        manager->ManualUpdate(0.0f);
        manager->PlayBgm(names[5], 0.0f, true, 1e6f, 0.0f, 1e6f);  // a cross-fade that outlasts the run
        engine::Resources::WaitForPendingLoads();
        manager->ManualUpdate(0.0f);

        for (auto _ : state) {
            // The step is tiny so that the state barely changes: a million iterations add up to
            // one second, far short of the 30-second clips and the fade.
            manager->ManualUpdate(1e-6f);
        }
        // This counter is the number of effects started above, not a measurement. The other two
        // are read from the manager after the loop, and musicPlaying is 2 when both channels still
        // play.
        state.counters["busySe"] = 4;
        state.counters["cachedClips"] = manager->clipManager->Count();
        state.counters["musicPlaying"] = manager->bgmChannels[0].Playing + manager->bgmChannels[1].Playing;
        scene.Clear();
    }
    // Runs after the inner block has destroyed the scene and its manager, and before the files go.
    engine::Resources::UnloadAll();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ManualUpdateBusy)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

}  // namespace
