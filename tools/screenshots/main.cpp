// Renders the level screens of the real game at phone sizes: the label during play, then the
// clear, fail and replay screens and the damage flash, each started through the UI manager as the level's
// endings start them, then the settings screen and the consent dialog it opens. Usage: levelscreens [output
// folder]; without one, the source tree's docs/screens.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "EngineSetup.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "state/Data.h"
#include "ui/UiManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ScreenSize {
    int width;
    int height;
};

class ScreenTour {
public:
    ScreenTour(ScreenSize size, const std::filesystem::path& out) : size_(size), out_(out) {
        engine::Scene::SetActive(&scene_);
        SetUpEngine(loop_);
        engine::PlatformOptions options;
        options.headless = true;
        options.window = {"Slowstrike", size.width, size.height, false};
        platform_ = std::make_unique<engine::PlatformLoop>(loop_, options);
        auto prefab = engine::Resources::Load<engine::Prefab>("Scenes/Main");
        if (!prefab)
            throw std::runtime_error("the main scene is missing");
        main_ = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
    }
    ~ScreenTour() {
        scene_.Clear();
        engine::Scene::SetActive(nullptr);
    }

    // The level's own endings, started by the flags the level's events set: a clear (its screen,
    // then the replay until the next button), then a fail on the next attempt; the damage flash,
    // which no level code starts, through the UI manager.
    void Run() {
        Frames(45);
        Shoot("play");
        // The game's records as the game started them (they replace the ones of start-up).
        Data& data = *main_->data();
        UiManager& ui = *data.game->ui;
        data.level->cleared = true;
        // Halfway through the clear screen's hold, the emblem a sixth of a turn round.
        Frames(60);
        Shoot("clear");
        for (int i = 0; i < 600 && !data.level->replay; ++i)
            Frames(1);
        Frames(30);
        Shoot("replay");
        ui.replay()->nextButton()->SetJustClicked(true);
        Frames(45);
        data.level->failed = true;
        Frames(60);
        Shoot("fail");
        for (int i = 0; i < 600 && data.level->failed; ++i)
            Frames(1);
        Frames(30);
        ui.Damage();
        // The flash at its strongest, 0.1 s in.
        Frames(6);
        Shoot("damage");
        // The settings card over the level, as the gear opens it, and the consent dialog its
        // privacy choice brings back over everything.
        Frames(30);
        ui.settings()->Open();
        Frames(2);
        Shoot("settings");
        ui.settings()->privacyChoiceButton()->onClick.Invoke();
        Frames(2);
        Shoot("consent");
    }

private:
    void Frames(int count) {
        for (int i = 0; i < count && platform_->PumpEvents(); ++i)
            loop_.RunFrame(kFrame);
    }
    void Shoot(const std::string& name) {
        std::filesystem::path file =
            out_ / (name + "-" + std::to_string(size_.width) + "x" + std::to_string(size_.height) + ".png");
        if (!platform_->renderer().SaveScreenshot(file.string()))
            throw std::runtime_error("could not write " + file.string());
        std::printf("%s\n", file.string().c_str());
    }

    ScreenSize size_;
    std::filesystem::path out_;
    engine::Scene scene_{"Main"};
    engine::FrameLoop loop_{scene_};
    std::unique_ptr<engine::PlatformLoop> platform_;
    MainManager* main_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : SLOWSTRIKE_DOCS_DIR;
    try {
        std::filesystem::create_directories(out);
        engine::Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        // A fresh player every time: the label reads the first level's number.
        std::filesystem::path data = std::filesystem::temp_directory_path() / "slowstrike-levelscreens";
        std::filesystem::remove_all(data);
        engine::Application::SetPersistentDataPath(data.string());
        std::filesystem::create_directories(data);
        RegisterGameTypes();
        for (ScreenSize size : {ScreenSize{540, 960}, ScreenSize{1080, 2340}}) {
            engine::Resources::UnloadAll();
            std::filesystem::remove_all(data / "SaveData");
            ScreenTour(size, out).Run();
        }
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
        return 1;
    }
    return 0;
}
