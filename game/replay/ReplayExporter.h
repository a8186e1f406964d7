#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/video/AsyncFrameReader.h"
#include "engine/video/VideoExport.h"
#include "engine/video/VideoFormat.h"

class LevelRecorder;
class SoundRecorder;
struct LevelData;

struct ReplayExportSettings {
    int width = 0;  // 0: the screen's size (rounded down to even)
    int height = 0;
    int framesPerSecond = 30;
    // The sound track's rate (48 kHz suits both AAC and Opus); 0 leaves the video silent.
    int soundSampleRate = 48000;
};

// Keeps a cleared level's replay as a video file. Waits for the replay to start (or to loop back
// to its start), then captures one whole pass of it from the renderer: the scene as the replay
// cameras see it, read before the UI is drawn so the screens' buttons stay out of the picture.
// Frames are taken at a fixed rate against the game's unscaled clock, whatever the frame time
// of the game, and encoded on the video export's own thread. When the level played sounds, the
// video has them too: each recorded sound starts with the first video frame that shows its moment
// of the level, and plays on at its own pace (slow motion slows the picture, not the sound).
class ReplayExporter {
public:
    enum class State { Waiting, Capturing, Encoding, Done, Failed };

    // The level being played now, read every frame: the exporter waits for its replay to begin.
    using LevelSource = std::function<LevelData*()>;

    // `path` empty: the data folder's "Replays/" with the level's name, the date and the time.
    ReplayExporter(engine::RenderSystem& renderer, LevelSource currentLevel, std::filesystem::path path = {},
                   ReplayExportSettings settings = {});
    ~ReplayExporter();
    ReplayExporter(const ReplayExporter&) = delete;
    ReplayExporter& operator=(const ReplayExporter&) = delete;

    State state() const;
    bool finished() const { return state() == State::Done || state() == State::Failed; }
    // True while the export needs the replay to stay on screen: a pass is being captured, or the
    // replay is showing and its next pass is about to be. Whatever would leave the replay (an
    // automatic "next") waits for this to clear.
    bool holdsReplay() const;
    // Waits for the encoder to finish the file of a captured pass (the run is about to end);
    // does nothing before the capture has finished or after the file is done.
    void WaitForFile();
    // 0-1 over capturing and encoding together.
    float progress() const;
    std::string error() const;
    // Where the video goes (known once the capture has started, for the default path).
    const std::filesystem::path& path() const { return path_; }
    int framesCaptured() const { return framesCaptured_; }
    const ReplayExportSettings& settings() const { return settings_; }
    // The captured pass's length and, within it, the moments the recorded blows land, in seconds
    // of the video.
    double passSeconds() const { return elapsed_; }
    const std::vector<double>& blowSeconds() const { return blowSeconds_; }
    // The main thread's time spent starting read-backs, taking the finished ones and handing them over.
    double mainThreadSeconds() const { return mainThreadSeconds_; }
    // The part of it spent starting read-backs (on a software renderer: finishing the frame's drawing).
    double readStartSeconds() const { return readStartSeconds_; }
    double encoderSeconds() const;

    // "<data folder>/Replays/<level>_<YYYY-MM-DD_HH-MM-SS><extension>", the name made safe.
    static std::filesystem::path DefaultPath(const std::string& levelName, const std::string& extension);
    // How long one pass of the recorded replay lasts on the unscaled clock.
    static float ReplaySeconds(const LevelRecorder& recorder, float minTimeScale);

private:
    void OnFrame(const engine::OverlayPass& pass);
    void Begin(const engine::OverlayPass& pass, const LevelData& level);
    void Capture(const engine::OverlayPass& pass);
    void NoteBlows(const LevelRecorder& recorder);
    // The recorded sound events the replay's clock has reached since the last frame.
    void CollectSounds(const LevelRecorder& recorder);
    // Hands the read-back frames that are ready (with `all`, every one) to the encoder.
    void HandOverReads(bool all);
    void EndCapture();
    void TakeOutcome(const engine::video::VideoExportProgress& progress);
    LevelData* CurrentLevel() const { return currentLevel_ ? currentLevel_() : nullptr; }

    engine::RenderSystem& renderer_;
    std::filesystem::path path_;
    ReplayExportSettings settings_;
    LevelSource currentLevel_;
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
    float recordedSeconds_ = 0.0f;
    std::set<int> noted_;  // recorded frames whose blow is already in blowSeconds_
    std::vector<double> blowSeconds_;
    double frameVideoSeconds_ = 0.0;  // where the current game frame first shows in the video
    const SoundRecorder* sounds_ = nullptr;
    size_t soundsSent_ = 0;  // the recorded sound events already handed to the export
    std::vector<engine::SoundMixer::Cue> pendingSound_;
    // A frame being read back: how many video frames it makes and the sounds starting with it.
    struct Read {
        int frames = 0;
        std::vector<engine::SoundMixer::Cue> sound;
    };
    std::unique_ptr<engine::video::AsyncFrameReader> reader_;
    std::deque<Read> reads_;
    double mainThreadSeconds_ = 0.0;
    double readStartSeconds_ = 0.0;
};
