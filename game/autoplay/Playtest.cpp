#include "autoplay/Playtest.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "autoplay/ExpertPoser.h"
#include "autoplay/NewcomerPoser.h"
#include "autoplay/ReplayNext.h"
#include "level/Level.h"
#include "random/GameRandom.h"
#include "state/Data.h"

namespace {

const char* ModelName(int model) {
    static const char* const names[] = {"no input", "newcomer", "expert"};
    return names[model];
}

// Two decimals are all a reader of the figures needs, and all that stays the same run to run.
double Rounded(double value) {
    return std::round(value * 100.0) / 100.0;
}

}  // namespace

struct Playtest::Current {
    Run run;
    std::unique_ptr<Poser> poser;
    std::shared_ptr<LevelData> level;  // the attempt, once it has begun
    float clock = 0.0f;                // real seconds of the attempt
    float phaseClock = -1.0f;          // real seconds of the watched phase, once it is open
    float phaseOpenedAt = 0.0f;        // the game clock then
    int tapFrames = 0;                 // frames spent leaving a replay
};

std::optional<float> Playtest::LevelFigures::minWindow() const {
    std::optional<float> shortest;
    for (const std::optional<float>& window : windows)
        if (window && (!shortest || *window < *shortest))
            shortest = window;
    return shortest;
}

Playtest::Playtest(std::vector<std::string> levels, int attempts, ChooseLevel chooseLevel, Progress progress)
    : attempts_(attempts), chooseLevel_(std::move(chooseLevel)), progress_(std::move(progress)) {
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelFigures figures;
        figures.name = levels[i];
        figures.attempts = attempts;
        figures_.push_back(figures);
        // The first phase's window run also tells how many phases the level has (QueueWindows).
        runs_.push_back({i, Model::Window, 0});
        for (int seed = 1; seed <= attempts; ++seed)
            runs_.push_back({i, Model::Newcomer, seed});
        for (int n = 1; n <= attempts; ++n)
            runs_.push_back({i, Model::Expert, n});
    }
}

Playtest::~Playtest() = default;

void Playtest::Feed(Data* data) {
    if (!data || !data->level || !data->game)
        return;
    // Ads come between attempts under a wall-clock pacing that a fast run would meet all the time.
    data->game->inEditor = true;
    if (!current_ && next_ < runs_.size())
        StartNextRun(*data);
    if (!current_)
        return;
    std::shared_ptr<LevelData> level = data->level;
    if (current_->level) {
        StepRun(*data);
        return;
    }
    const std::string& wanted = figures_[current_->run.level].name;
    // The level manager forgets a list it was given when it starts; tell it again until it plays.
    if (chooseLevel_)
        chooseLevel_(wanted);
    bool fresh = level->root && level != last_ && level->loop();
    if (fresh && level->name == wanted) {
        current_->level = level;
        // Each attempt plays from a seed of its own: the newcomer's n-th attempt from seed n.
        GameRandom::Seed(static_cast<std::uint64_t>(current_->run.number));
        current_->poser->StartAttempt(0);
        finger_.Up();
        StepRun(*data);
        return;
    }
    // An attempt that is not the one wanted (the saved level the game opens with) ends at once; a
    // replay is left through its next button.
    if (fresh) {
        level->retry = true;
    } else if (std::optional<Vector2> next = ReplayNextOnScreen(*data)) {
        if (finger_.down())
            finger_.Up();
        else
            finger_.Down(*next);
    }
}

void Playtest::StartNextRun(Data&) {
    current_ = std::make_unique<Current>();
    current_->run = runs_[next_++];
    switch (current_->run.model) {
        case Model::Window:
        case Model::Expert:
            current_->poser = std::make_unique<ExpertPoser>();
            break;
        case Model::Newcomer:
            current_->poser = std::make_unique<NewcomerPoser>();
            break;
    }
}

void Playtest::StepRun(Data& data) {
    LevelData& level = *current_->level;
    current_->clock += Time::unscaledDeltaTime;
    if (level.cleared) {
        EndRun(data, true);
        return;
    }
    if (level.process.damage || level.failed) {
        std::optional<float> window;
        if (current_->run.model == Model::Window && current_->phaseClock >= 0.0f)
            window = current_->phaseClock;
        EndRun(data, false, window);
        return;
    }
    if (current_->clock > kAttemptCap) {
        EndRun(data, false);
        return;
    }
    if (current_->run.model == Model::Window)
        StepWindow(data, level);
    else
        current_->poser->Pose(data, finger_);
}

// The phases before the watched one are played by the expert; the watched one gets no finger.
void Playtest::StepWindow(Data& data, LevelData& level) {
    int watched = current_->run.number;
    bool inWatched = level.process.setIk && level.setIkTimeIndex == watched + 1;
    if (!inWatched && current_->phaseClock < 0.0f) {
        current_->poser->Pose(data, finger_);
        return;
    }
    if (current_->phaseClock < 0.0f) {
        finger_.Up();
        current_->phaseClock = 0.0f;
        current_->phaseOpenedAt = Time::time;
        return;
    }
    current_->phaseClock += Time::unscaledDeltaTime;
    if (current_->phaseClock > kWindowCap)
        EndRun(data, false);
}

void Playtest::EndRun(Data& data, bool cleared, std::optional<float> window) {
    LevelData& level = *current_->level;
    Run run = current_->run;
    if (run.model == Model::Window) {
        LevelFigures& figures = figures_[run.level];
        if (run.number == 0) {
            figures.phases = static_cast<int>(level.setIkTimes.size());
            figures.windows.assign(static_cast<size_t>(figures.phases), std::nullopt);
            QueueWindows(run.level, figures.phases);
        }
        if (current_->phaseClock < 0.0f) {
            if (progress_)
                progress_(figures.name + ": phase " + std::to_string(run.number + 1) +
                          " was never reached (the expert failed before it); its window is left out");
        } else {
            Note(run, cleared, window);
        }
    } else {
        Note(run, cleared, window);
    }
    finger_.Up();
    // The outcome is known: a failed or watched-out attempt goes no further (a clear's ending
    // runs on until its replay, which the next Feed leaves).
    if (!level.cleared)
        level.retry = true;
    last_ = current_->level;
    current_.reset();
    if (next_ < runs_.size())
        StartNextRun(data);
}

void Playtest::QueueWindows(size_t level, int phases) {
    std::vector<Run> more;
    for (int phase = 1; phase < phases; ++phase)
        more.push_back({level, Model::Window, phase});
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(next_), more.begin(), more.end());
}

void Playtest::Note(const Run& run, bool cleared, std::optional<float> window) {
    LevelFigures& figures = figures_[run.level];
    switch (run.model) {
        case Model::Window:
            if (static_cast<size_t>(run.number) < figures.windows.size())
                figures.windows[static_cast<size_t>(run.number)] = window;
            // The game time the strike took tells a designer how far to slow the phase down.
            if (progress_)
                progress_(figures.name + ": phase " + std::to_string(run.number + 1) + " window " +
                          (window ? fmt::format("{:.2f} s ({:.3f} s of game time)", *window,
                                                Time::time - current_->phaseOpenedAt)
                                  : std::string("none (nothing strikes)")));
            return;
        case Model::Newcomer:
            figures.newcomerCleared += cleared ? 1 : 0;
            break;
        case Model::Expert:
            figures.expertCleared += cleared ? 1 : 0;
            break;
    }
    if (progress_ && run.number == attempts_) {
        int clearedCount = run.model == Model::Newcomer ? figures.newcomerCleared : figures.expertCleared;
        progress_(fmt::format("{}: {} cleared {} of {}", figures.name, ModelName(static_cast<int>(run.model)),
                              clearedCount, attempts_));
    }
}

std::string Playtest::Json(const std::vector<LevelFigures>& figures) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelFigures& level : figures) {
        std::optional<float> window = level.minWindow();
        levels.push_back({{"name", level.name},
                          {"phases", level.phases},
                          {"min_window_s", window ? nlohmann::ordered_json(Rounded(*window)) : nullptr},
                          {"newcomer_clear", Rounded(level.newcomerClear())},
                          {"expert_clear", Rounded(level.expertClear())}});
    }
    nlohmann::ordered_json root = {{"levels", levels}};
    return root.dump() + "\n";
}

std::string Playtest::Table(const std::vector<LevelFigures>& figures) {
    std::string text = fmt::format("{:<14} {:>6} {:>14} {:>9} {:>7}  {}\n", "level", "phases", "min window s",
                                   "newcomer", "expert", "window per phase (s)");
    for (const LevelFigures& level : figures) {
        std::optional<float> window = level.minWindow();
        std::string perPhase;
        for (const std::optional<float>& w : level.windows)
            perPhase += (perPhase.empty() ? "" : " ") + (w ? fmt::format("{:.2f}", *w) : std::string("-"));
        text += fmt::format("{:<14} {:>6} {:>14} {:>8.0f}% {:>6.0f}%  {}\n", level.name, level.phases,
                            window ? fmt::format("{:.2f}", *window) : std::string("none"),
                            level.newcomerClear() * 100.0f, level.expertClear() * 100.0f, perPhase);
    }
    return text;
}
