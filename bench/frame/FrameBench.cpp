// frame_bench: the main thread's CPU per frame of one level, by phase, autoplayed logic only and
// then rendered offscreen, and the level's load time. Each run is a process of its own, so the two
// share no state.
//
//   frame_bench [--level Level08] [--attempts 10] [--rendered-attempts 1] [--frames N] [--dt 0.016667]
//               [--work DIR] [--log] [--csv FILE (FILE-logic.csv, FILE-rendered.csv)]
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameRun.h"
#include "FrameStats.h"

extern char** environ;

namespace {

struct BenchOptions {
    FrameRunOptions run;
    int renderedAttempts = 1;
    std::string mode;  // "logic" or "rendered": this process does that run alone
    bool keepWork = false;
    std::string csv;  // every frame's figures go to this file, its name ending in the mode
};

int ParseCount(const std::string& name, const char* text, int least) {
    std::size_t used = 0;
    int value = std::stoi(text, &used);
    if (text[used] != '\0' || value < least)
        throw std::invalid_argument(name + " wants a whole number of at least " + std::to_string(least) +
                                    ", not \"" + text + "\"");
    return value;
}

BenchOptions ParseOptions(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--level")
            options.run.level = value();
        else if (arg == "--attempts")
            options.run.attempts = ParseCount(arg, value(), 1);
        else if (arg == "--rendered-attempts")
            options.renderedAttempts = ParseCount(arg, value(), 0);
        else if (arg == "--frames")
            options.run.maxFrames = ParseCount(arg, value(), 0);
        else if (arg == "--dt")
            options.run.dt = std::stof(value());
        else if (arg == "--work") {
            options.run.work = value();
            options.keepWork = true;
        } else if (arg == "--csv")
            options.csv = value();
        else if (arg == "--log")
            options.run.echoLog = true;
        else if (arg == "--mode")
            options.mode = value();
        else
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
    }
    // The name becomes a path in the run's content folder: a plain name only.
    if (options.run.level.empty() ||
        options.run.level.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        throw std::invalid_argument("--level wants a level's folder name, not \"" + options.run.level + "\"");
    if (!(options.run.dt > 0.0f && options.run.dt <= 1.0f))
        throw std::invalid_argument("--dt wants seconds between 0 and 1");
    if (!options.mode.empty() && options.mode != "logic" && options.mode != "rendered")
        throw std::invalid_argument("--mode is logic or rendered");
    return options;
}

// What one read of the thread's CPU clock costs here, in nanoseconds.
double ClockReadNanos() {
    constexpr int kReads = 20000;
    timespec now{}, start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 0; i < kReads; ++i)
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    clock_gettime(CLOCK_MONOTONIC, &end);
    double nanos = static_cast<double>(end.tv_sec - start.tv_sec) * 1e9 +
                   static_cast<double>(end.tv_nsec - start.tv_nsec);
    return nanos / kReads;
}

int RunOne(BenchOptions options) {
    options.run.render = options.mode == "rendered";
    if (options.run.render)
        options.run.attempts = options.renderedAttempts;
    options.run.work /= options.mode;
    std::filesystem::remove_all(options.run.work);
    FrameRunResult result = PlayLevel(options.run);
    std::string report = FormatReport(options.run, result, ClockReadNanos());
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
    if (!options.csv.empty()) {
        std::string csv = FormatFramesCsv(result);
        std::ofstream(options.csv + "-" + options.mode + ".csv") << csv;
    }
    if (result.frames.empty())
        return 1;
    return result.attempts == options.run.attempts || options.run.maxFrames > 0 ? 0 : 1;
}

// Runs this program again for one mode, with the same options; returns its exit status.
int Spawn(const char* self, int argc, char** argv, const std::string& mode, const std::string& work) {
    std::vector<std::string> args(argv, argv + argc);
    args.insert(args.end(), {"--mode", mode, "--work", work});
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    if (int error = posix_spawn(&child, self, nullptr, nullptr, pointers.data(), environ))
        throw std::runtime_error(std::string("cannot start ") + self + ": " + std::strerror(error));
    int status = 0;
    if (waitpid(child, &status, 0) < 0)
        throw std::runtime_error("lost the " + mode + " run");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        BenchOptions options = ParseOptions(argc, argv);
        std::filesystem::path work = options.keepWork ? options.run.work
                                                      : std::filesystem::temp_directory_path() /
                                                            ("frame_bench-" + std::to_string(getpid()));
        if (!options.mode.empty()) {
            // One mode asked for by hand works in a scratch folder too: a run clears its folder
            // first, which must never be one that happens to sit in the current directory.
            options.run.work = work;
            int status = RunOne(options);
            if (!options.keepWork)
                std::filesystem::remove_all(work);
            return status;
        }
        std::printf("frame_bench: one thread-clock read costs %.0f ns here\n", ClockReadNanos());
        std::fflush(stdout);
        int status = Spawn("/proc/self/exe", argc, argv, "logic", work.string());
        if (status == 0 && options.renderedAttempts > 0)
            status = Spawn("/proc/self/exe", argc, argv, "rendered", work.string());
        if (!options.keepWork)
            std::filesystem::remove_all(work);
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_bench: %s\n", error.what());
        return 2;
    }
}
