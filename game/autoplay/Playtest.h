#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine.h"
#include "autoplay/Finger.h"
#include "autoplay/Poser.h"

class Data;
struct LevelData;

// Plays every level of a list as players would meet it, in one process, back to back: once per
// posing phase with no input in that phase (the phases before it played by the expert), to time
// how long a phase leaves before the strike lands; `attempts` times as a newcomer (seeds 1 to
// `attempts`); and `attempts` times as the expert. An attempt ends as soon as its outcome is
// known: a strike fails it at once (as the retry button would), a clear runs on to its replay,
// which is left at once.
//
// Fed once a frame before the frame runs, like AutoPlayer.
class Playtest {
public:
    // Real seconds a phase with no input is watched before it counts as one nothing strikes in.
    static constexpr float kWindowCap = 20.0f;
    // Real seconds after which an attempt that has not ended counts as not cleared.
    static constexpr float kAttemptCap = 60.0f;

    struct LevelFigures {
        std::string name;
        int phases = 0;
        // Per phase: real seconds from its handles appearing to the strike landing with no input,
        // or none when nothing strikes.
        std::vector<std::optional<float>> windows;
        int attempts = 0;
        int newcomerCleared = 0;
        int expertCleared = 0;

        std::optional<float> minWindow() const;
        float newcomerClear() const { return attempts ? float(newcomerCleared) / float(attempts) : 0.0f; }
        float expertClear() const { return attempts ? float(expertCleared) / float(attempts) : 0.0f; }
    };

    // chooseLevel makes the game's next attempt play the named level; progress hears a line now and then.
    using ChooseLevel = std::function<void(const std::string&)>;
    using Progress = std::function<void(const std::string&)>;
    Playtest(std::vector<std::string> levels, int attempts, ChooseLevel chooseLevel, Progress progress);
    ~Playtest();

    void Feed(Data* data);
    bool finished() const { return next_ >= runs_.size() && !current_; }
    const std::vector<LevelFigures>& figures() const { return figures_; }

    // {"levels": [{"name", "phases", "min_window_s", "newcomer_clear", "expert_clear"}, ...]}
    static std::string Json(const std::vector<LevelFigures>& figures);
    // The same as a table to read.
    static std::string Table(const std::vector<LevelFigures>& figures);

private:
    enum class Model { Window, Newcomer, Expert };
    struct Run {
        size_t level;  // index into figures_
        Model model;
        int number;  // the window's phase, or the newcomer's seed
    };
    struct Current;

    void StartNextRun(Data& data);
    void StepRun(Data& data);
    void StepWindow(Data& data, LevelData& level);
    void EndRun(Data& data, bool cleared, std::optional<float> window = std::nullopt);
    void Note(const Run& run, bool cleared, std::optional<float> window);
    void QueueWindows(size_t level, int phases);

    std::vector<LevelFigures> figures_;
    std::vector<Run> runs_;
    size_t next_ = 0;
    std::unique_ptr<Current> current_;
    int attempts_;
    ChooseLevel chooseLevel_;
    Progress progress_;
    Finger finger_;
    std::shared_ptr<LevelData> last_;  // the attempt of the run before
};
