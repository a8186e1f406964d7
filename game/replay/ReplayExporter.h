#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/video/VideoExport.h"
#include "engine/video/VideoFormat.h"

class LevelRecorder;
struct LevelData;

struct ReplayExportSettings {
    int width = 0;  // 0: the screen's size (rounded down to even)
    int height = 0;
    int framesPerSecond = 30;
};

// Keeps a cleared level's replay as a video file. Waits for the replay to start (or to loop back
// to its start), then captures one whole pass of it from the renderer: the scene as the replay
// cameras see it, read before the UI is drawn so the screens' buttons stay out of the picture.
// Frames are taken at a fixed rate against the game's unscaled clock, whatever the frame time
// of the game, and encoded on the video export's own thread.
class ReplayExporter {
public:
    enum class State { Waiting, Capturing, Encoding, Done, Failed };

    // `path` empty: the data folder's "Replays/" with the level's name, the date and the time.
    ReplayExporter(engine::RenderSystem& renderer, std::filesystem::path path = {},
                   ReplayExportSettings settings = {});
    ~ReplayExporter();
    ReplayExporter(const ReplayExporter&) = delete;
    ReplayExporter& operator=(const ReplayExporter&) = delete;

    State state() const;
    bool finished() const { return state() == State::Done || state() == State::Failed; }
    // 0-1 over capturing and encoding together.
    float progress() const;
    std::string error() const;
    // Where the video goes (known once the capture has started, for the default path).
    const std::filesystem::path& path() const { return path_; }
    int framesCaptured() const { return framesCaptured_; }
    // The main thread's time spent reading frames back and handing them over.
    double mainThreadSeconds() const { return mainThreadSeconds_; }
    double encoderSeconds() const;

    // "<data folder>/Replays/<level>_<YYYY-MM-DD_HH-MM-SS><extension>", the name made safe.
    static std::filesystem::path DefaultPath(const std::string& levelName, const std::string& extension);
    // How long one pass of the recorded replay lasts on the unscaled clock.
    static float ReplaySeconds(const LevelRecorder& recorder, float minTimeScale);

private:
    void OnFrame(const engine::OverlayPass& pass);
    void Begin(const engine::OverlayPass& pass, const LevelData& level);
    void Capture(const engine::OverlayPass& pass);

    engine::RenderSystem& renderer_;
    std::filesystem::path path_;
    ReplayExportSettings settings_;
    int overlayId_ = 0;
    State state_ = State::Waiting;
    std::string error_;
    std::optional<engine::video::VideoFormat> format_;
    std::unique_ptr<engine::video::VideoExport> export_;
    bool wasPlaying_ = false;
    float lastNormalizedTime_ = 0.0f;
    double elapsed_ = 0.0;
    int framesCaptured_ = 0;
    int expectedFrames_ = 0;
    double mainThreadSeconds_ = 0.0;
    std::vector<std::uint8_t> pixels_;
};
