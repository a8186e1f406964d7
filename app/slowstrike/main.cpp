#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Options.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "frame/GameTypes.h"

namespace {

constexpr const char* kMainScene = "Scenes/Main";

void Configure(const Options& options) {
    engine::Resources::SetContentRoot(options.contentDir.empty() ? SLOWSTRIKE_CONTENT_DIR : options.contentDir);
    if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    RegisterGameTypes();
}

// Builds the main scene from its content file: the scene root with the game and its managers.
void LoadMainScene() {
    auto scene = engine::Resources::Load<engine::Prefab>(kMainScene);
    if (!scene) throw std::runtime_error(std::string("the main scene \"") + kMainScene + "\" is missing from " +
                                         engine::Resources::contentRoot().string());
    engine::Instantiate(scene->root(), nullptr);
}

int Run(const Options& options) {
    Configure(options);
    engine::Scene scene("Main");
    engine::Scene::SetActive(&scene);
    engine::FrameLoop loop(scene);
    loop.AddSystem(engine::FrameLoop::Phase::Input, "resources", [] { engine::Resources::Pump(); });
    LoadMainScene();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (options.headless) {
            loop.RunFrame(options.dt);
            continue;
        }
        // Without a window the game keeps real time at about 60 frames a second.
        std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
        auto now = Clock::now();
        loop.RunFrame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    scene.Clear();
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
    try {
        return Run(options);
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
}
