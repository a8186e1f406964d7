// Kills a process that saves in a loop at random moments and checks, after every kill, that each
// saved file is whole and holds the last or the one-before-last state: never half a file, never a
// lost level. The files are every one the game saves: the user save, the preferences store with
// the system record in it, the remote-configuration cache and the analytics database (which must
// also pass SQLite's integrity check). The saving child runs the game's own save code, off the
// main thread as the game does, and restarts as the game does.
//
//   crashcheck [--kills N] [--data DIR] [--seed S] [--max-pause-ms M]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "SavedStates.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Log.h"

namespace {

struct Options {
    int kills = 20;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "slowstrike-crashcheck";
    unsigned seed = std::random_device{}();
    // The longest a child runs before its kill: long enough for several rounds of every save,
    // so kills land in each file's write as well as in the restart.
    int maxPauseMs = 200;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(flag + " needs a value");
            return argv[++i];
        };
        if (flag == "--kills")
            options.kills = std::stoi(value());
        else if (flag == "--data")
            options.data = value();
        else if (flag == "--seed")
            options.seed = static_cast<unsigned>(std::stoul(value()));
        else if (flag == "--max-pause-ms") {
            options.maxPauseMs = std::stoi(value());
            if (options.maxPauseMs < 0)
                throw std::runtime_error("--max-pause-ms must not be negative");
        } else
            throw std::runtime_error("unknown option " + flag +
                                     " (--kills N, --data DIR, --seed S, --max-pause-ms M)");
    }
    return options;
}

// The child: restart as the game does, then save state after state, telling the parent each one
// that is complete. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& data, long long complete, int report) {
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(data.string());
    engine::files::RemoveStaleTemporaries(data);
    // Loading through the game's own path must give back what the last run saved.
    if (!SavedStates::Restart(complete).empty())
        std::_Exit(4);
    for (long long state = complete + 1;; ++state) {
        SavedStates::SaveAll(state);
        if (::write(report, &state, sizeof state) != sizeof state)
            std::_Exit(3);
    }
}

// The last complete state the child reported; the pipe holds them in order.
long long LastReported(int pipe, long long last) {
    long long state = 0;
    while (::read(pipe, &state, sizeof state) == sizeof state)
        last = state;
    return last;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = Parse(argc, argv);
        std::filesystem::remove_all(options.data);
        std::filesystem::create_directories(options.data);
        std::mt19937 random(options.seed);
        std::uniform_int_distribution<int> pause(0, options.maxPauseMs * 1000);  // microseconds
        std::cout << fmt::format("crashcheck: {} kills, seed {}, up to {} ms before each, data {}",
                                 options.kills, options.seed, options.maxPauseMs, options.data.string())
                  << std::endl;
        long long reported = 0;
        int survived = 0;
        for (int kill = 1; kill <= options.kills; ++kill) {
            int fds[2];
            if (::pipe(fds) != 0)
                throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
            pid_t child = ::fork();
            if (child == 0) {
                ::close(fds[0]);
                SaveForever(options.data, reported, fds[1]);
            }
            ::close(fds[1]);
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            reported = LastReported(fds[0], reported);
            if (WIFEXITED(status))
                std::cout << fmt::format("kill {}: the restarted saver found its files wrong (exit {})", kill,
                                         WEXITSTATUS(status))
                          << std::endl;
            ::close(fds[0]);
            std::string problem = SavedStates::Check(options.data, reported);
            if (problem.empty())
                ++survived;
            else
                std::cout << fmt::format("kill {}: {}", kill, problem) << std::endl;
            if (kill % 100 == 0 || kill == options.kills)
                std::cout << fmt::format("kills survived {} / {} (last complete state {})", survived, kill,
                                         reported)
                          << std::endl;
        }
        std::filesystem::remove_all(options.data);
        return survived == options.kills ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "crashcheck: " << error.what() << "\n";
        return 2;
    }
}
