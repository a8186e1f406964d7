// Pictures of the moments a player remembers of a level, for docs/screenshots: the opening shot,
// the first posing phase, the first blow and the replay one second after that blow replays.
// The real game plays headless at 540x960, posed by the autoplayer.
// Usage: momentshots [output folder] [name suffix] [level ...]; by default Level01, Level02 and
// Level05 into the source tree's docs/screenshots, named <level>-<moment><suffix>.png.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "EngineSetup.h"
#include "autoplay/AutoPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "flow/GameTypes.h"
#include "flow/MainManager.h"
#include "replay/LevelRecorder.h"
#include "state/Data.h"
#include "state/FileIoUtil.h"
#include "state/LevelList.h"
#include "state/UserData.h"

namespace {

// The step handed to every frame is fixed, so frame counts are game time however long a frame
// takes to draw: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSecond = 60;
// 7200 frames, two minutes of game time, as the limit for each single wait and not for the whole
// level.
constexpr int kMaxWait = 60 * 120;

// Plays one level from its start to its replay. The constructor writes the save and starts the
// main scene, Run takes the four pictures, and the destructor takes the game down so that the next
// level can start in the same process.
class MomentTour {
public:
    MomentTour(const std::string& level, int index, const std::filesystem::path& data,
               const std::filesystem::path& out, const std::string& suffix)
        : level_(level), out_(out), suffix_(suffix) {
        // The save has to be on disk before the main scene starts below, because it is what makes
        // the game open at the wanted level.
        std::filesystem::path save = data / UserData::kPath;
        std::filesystem::create_directories(save.parent_path());
        // Doubled braces are fmt's way to print one, and {0} puts the index in twice: index 4
        // gives "level":4,"totalLevel":4. The stream is a temporary, so the file is flushed and
        // closed when this statement ends.
        std::ofstream(save) << fmt::format(
            "{{\"level\":{0},\"totalLevel\":{0},\"drawLineVibration\":false,\"test\":\"Default\"}}\n", index);
        // The game's log lines are how the tour notices posing phases and blows, so rewording
        // either prefix in the level code would make Run time out. Subscribing before the scene
        // exists means no early line is missed.
        logId_ = engine::Log::Subscribe([this](const std::string& line, const std::string&, engine::LogType) {
            if (line.starts_with("[Level.CoSetIk]"))
                ++posings_;
            if (line.starts_with("[Level.Attack] "))
                ++blows_;
        });
        engine::Scene::SetActive(&scene_);
        SetUpEngine(loop_);
        engine::PlatformOptions options;
        options.headless = true;
        options.window = {"Slowstrike", 540, 960, false};
        platform_ = std::make_unique<engine::PlatformLoop>(loop_, options);
        auto prefab = engine::Resources::Load<engine::Prefab>("Scenes/Main");
        if (!prefab)
            throw std::runtime_error("the main scene is missing");
        main_ = engine::Instantiate(prefab->root(), nullptr)->GetComponent<MainManager>();
    }
    // The scene is cleared while the loop and platform still exist. The log subscription goes last
    // but must end here, since its callback holds this object.
    ~MomentTour() {
        scene_.Clear();
        platform_.reset();
        engine::Scene::SetActive(nullptr);
        engine::Log::Unsubscribe(logId_);
    }

    void Run() {
        Until("the level start", [&] { return level() != nullptr; });
        Frames(30);
        Shoot("opening");
        // The autoplayer is still off, so this picture shows the phase before it has given any
        // input.
        Until("the first posing phase", [&] { return posings_ > 0; });
        Frames(20);
        Shoot("posing");
        autoplay_ = true;
        Until("the first blow", [&] { return blows_ > 0; });
        // A tenth of a second after the blow is logged.
        Frames(6);
        Shoot("blow");
        // The autoplayer keeps posing through the rest of the level until the replay flag is set;
        // from then on it gives no input.
        Until("the replay", [&] { return level()->replay; });
        autoplay_ = false;
        int blowFrame = FirstRecordedBlow();
        // The blow's index in the recording is compared with the recorder's end index, which must
        // reach it before the last second is counted.
        Until("the replayed blow", [&] { return level()->levelRecorder->endTimeIndex() >= blowFrame; });
        Frames(kSecond);
        Shoot("replay");
    }

private:
    // Null until the game has made its data and a level in it. Fetched anew on each call instead
    // of being kept, so a replaced record is never used.
    LevelData* level() { return main_->data() ? main_->data()->level.get() : nullptr; }

    int FirstRecordedBlow() {
        // The position of the first set entry: unset, unset, set gives 2. An empty recording ends
        // in the throw.
        const auto& attacks = level()->levelRecorder->attacks();
        for (size_t i = 0; i < attacks.size(); ++i)
            if (attacks[i])
                return static_cast<int>(i);
        throw std::runtime_error(level_ + ": the recording holds no blow");
    }

    void Frame() {
        platform_->PumpEvents();
        // Input is fed before the frame runs, so that the same frame can act on it.
        if (autoplay_)
            player_.Feed(main_->data());
        loop_.RunFrame(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Until(const char* what, const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < kMaxWait; ++i) {
            if (done())
                return;
            Frame();
        }
        throw std::runtime_error(fmt::format("{}: {} did not come within {} frames", level_, what, kMaxWait));
    }
    void Shoot(const std::string& moment) {
        // Level01, "blow" and the suffix "-new" give Level01-blow-new.png.
        std::filesystem::path file = out_ / (level_ + "-" + moment + suffix_ + ".png");
        if (!platform_->renderer().SaveScreenshot(file.string()))
            throw std::runtime_error("could not write " + file.string());
        std::printf("%s\n", file.string().c_str());
    }

    std::string level_;
    std::filesystem::path out_;
    std::string suffix_;
    int logId_ = 0;
    int posings_ = 0;
    int blows_ = 0;
    bool autoplay_ = false;
    AutoPlayer player_{1, false, [](const AutoPlayer::Attempt&) {}};
    engine::Scene scene_{"Main"};
    // Built from scene_, so it has to stay declared after it.
    engine::FrameLoop loop_{scene_};
    std::unique_ptr<engine::PlatformLoop> platform_;
    MainManager* main_ = nullptr;
};

// The level's place in the list the default group plays (the "white" levels are another group's).
int DefaultGroupIndex(const std::string& name) {
    auto list = engine::Resources::Load<LevelList>("Levels/LevelList");
    if (!list)
        throw std::runtime_error("the level list is missing");
    int index = 0;
    // Skipped names do not advance the index: in Level01, white01, Level02 the last has index 1.
    // Asking for a "white" level therefore ends in the throw.
    for (const std::string& level : list->names) {
        if (level.find("white") != std::string::npos)
            continue;
        if (level == name)
            return index;
        ++index;
    }
    throw std::runtime_error("no level named " + name + " in the default level list");
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : SLOWSTRIKE_SHOTS_DIR;
    std::string suffix = argc > 2 ? argv[2] : "";
    // The min keeps the start from passing the end when fewer than two arguments are given; the
    // range is then empty and the defaults apply.
    std::vector<std::string> levels(argv + std::min(argc, 3), argv + argc);
    if (levels.empty())
        levels = {"Level01", "Level02", "Level05"};
    try {
        std::filesystem::create_directories(out);
        engine::Resources::SetContentRoot(SLOWSTRIKE_CONTENT_DIR);
        RegisterGameTypes();
        std::filesystem::path data = std::filesystem::temp_directory_path() / "slowstrike-momentshots";
        for (const std::string& level : levels) {
            engine::Resources::UnloadAll();
            // Removes what the previous level saved, so each tour starts from just the save its
            // constructor writes.
            std::filesystem::remove_all(data);
            engine::Application::SetPersistentDataPath(data.string());
            int index = DefaultGroupIndex(level);
            // The tour is a temporary, destroyed at the end of this statement, so the game is down
            // before the wait below.
            MomentTour(level, index, data, out, suffix).Run();
            // Saves still under way must finish before the next round deletes their folder.
            FileIoUtil::WaitForSaves();
        }
    } catch (const std::exception& error) {
        // The first failure ends the run: later levels are not played, and pictures already
        // written stay.
        engine::Log::Exception(error);
        return 1;
    }
    return 0;
}
