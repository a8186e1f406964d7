// startup_bench: how long a player waits for the game, from exec to the first frame shown in a
// window, over several starts of the real game (each in a fresh data folder, so every start is a
// first one). It needs a display: run it under a virtual one, pinned to the cores to measure on:
//
//   xvfb-run -a taskset -c 0,1 build/bin/startup_bench [--runs 15] [--game PATH] [-- GAME ARGS...]
//
// The game reports its first frame with the log line "[main] first frame shown" right after the
// frame's swap; the time is taken here when that line arrives through a pipe.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

extern char** environ;

namespace {

constexpr const char* kFirstFrameLine = "[main] first frame shown";

struct BenchOptions {
    int runs = 15;
    std::string game = SLOWSTRIKE_GAME;
    std::vector<std::string> gameArgs;
};

BenchOptions ParseOptions(int argc, char** argv) {
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--runs") {
            options.runs = std::stoi(value());
            if (options.runs < 1)
                throw std::invalid_argument("--runs wants at least 1");
        } else if (arg == "--game") {
            options.game = value();
        } else if (arg == "--") {
            options.gameArgs.assign(argv + i + 1, argv + argc);
            break;
        } else {
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        }
    }
    return options;
}

using Clock = std::chrono::steady_clock;

// Reads the child's log until the first-frame line; the time it arrived, or none if the game
// ended (or stayed silent for ten seconds) without showing a frame.
std::optional<Clock::time_point> WaitForFirstFrame(int fd, std::string& log) {
    std::string pending;
    char buffer[4096];
    while (true) {
        pollfd poller{fd, POLLIN, 0};
        if (poll(&poller, 1, 10000) <= 0)
            return std::nullopt;
        ssize_t got = read(fd, buffer, sizeof buffer);
        auto now = Clock::now();
        if (got <= 0)
            return std::nullopt;
        pending.append(buffer, static_cast<size_t>(got));
        log.append(buffer, static_cast<size_t>(got));
        if (pending.find(kFirstFrameLine) != std::string::npos)
            return now;
        if (auto newline = pending.rfind('\n'); newline != std::string::npos)
            pending.erase(0, newline + 1);
    }
}

// One start of the game: milliseconds from exec to its first frame.
double TimeOneStart(const BenchOptions& options, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {options.game, "--data-dir", data.string(), "--offline", "--frames", "3"};
    args.insert(args.end(), options.gameArgs.begin(), options.gameArgs.end());
    std::vector<char*> pointers;
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    pid_t child = 0;
    auto started = Clock::now();
    int error = posix_spawn(&child, options.game.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (error != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + options.game + ": " + std::strerror(error));
    }
    std::string log;
    std::optional<Clock::time_point> shown = WaitForFirstFrame(pipeFds[0], log);
    // Drain the rest, so the game never blocks on a full pipe while it exits.
    char buffer[4096];
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!shown)
        throw std::runtime_error("the game showed no frame (is there a display?); its log:\n" + log);
    return std::chrono::duration<double, std::milli>(*shown - started).count();
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    try {
        BenchOptions options = ParseOptions(argc, argv);
        std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("startup_bench-" + std::to_string(getpid()));
        // The first start also fills the system's file cache; it is timed but left out.
        double cold = TimeOneStart(options, data);
        std::vector<double> times;
        for (int run = 0; run < options.runs; ++run)
            times.push_back(TimeOneStart(options, data));
        std::filesystem::remove_all(data);
        std::printf(
            "exec to first frame in a window, %d starts (after one to warm the file cache, %.1f ms)\n",
            options.runs, cold);
        std::printf("  median %.1f ms, p90 %.1f ms, min %.1f ms, max %.1f ms\n", Percentile(times, 0.5),
                    Percentile(times, 0.9), Percentile(times, 0.0), Percentile(times, 1.0));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
