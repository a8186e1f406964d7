#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "GameSession.h"
#include "Options.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/InstanceLock.h"
#include "engine/runtime/Log.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/AnalyticsReport.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The browser owns the loop: one Step per animation frame, then the end of the run, which the
// page hears of through Module.onGameEnded. The run is on the heap, as main returns at once.
GameSession* webSession = nullptr;

// Every 120 frames the console gets how long the game's own work takes per frame.
constexpr int kFramesPerTimeReport = 120;

void EndWebRun(int status) {
    delete webSession;
    webSession = nullptr;
    FlushSaves();
    EM_ASM(
        {
            if (Module.onGameEnded)
                Module.onGameEnded($0);
        },
        status);
}

void WebFrame() {
    int status = 1;
    try {
        if (webSession->Step()) {
            GameSession::FrameTimes times;
            if (webSession->TakeFrameTimesEvery(kFramesPerTimeReport, times))
                std::printf("[web] frame time: mean %.2f ms, longest %.2f ms over %d frames\n", times.meanMs,
                            times.longestMs, times.frames);
            return;
        }
        emscripten_cancel_main_loop();
        status = webSession->Finish();
    } catch (const std::exception& error) {
        emscripten_cancel_main_loop();
        engine::Log::Exception(error);
    }
    EndWebRun(status);
}

int Run(const Options& options) {
    webSession = new GameSession(options);
    // 0: at the browser's own pace (requestAnimationFrame); false: main returns and the page lives on.
    emscripten_set_main_loop(WebFrame, 0, false);
    return 0;
}
#else
int Run(const Options& options) {
    GameSession session(options);
    while (session.Step()) {
    }
    return session.Finish();
}
#endif

// Prints what the analytics store of the data folder holds; reads only, never creates the file.
int PrintAnalytics(const Options& options) {
    if (!options.dataDir.empty())
        engine::Application::SetPersistentDataPath(options.dataDir);
    auto records = engine::sdk::ReadAnalyticsDatabase(engine::sdk::Analytics::DatabasePath());
    std::string text = options.analyticsJson ? engine::sdk::FormatAnalyticsJsonLines(records)
                                             : engine::sdk::FormatAnalyticsText(records);
    std::fwrite(text.data(), 1, text.size(), stdout);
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
    if (options.dev) {
        try {
            engine::Application::EnableDevelopmentTools();
        } catch (const std::logic_error& error) {
            std::fprintf(stderr, "slowstrike: --dev: %s\n", error.what());
            return 2;
        }
    }
    if (options.analytics || options.analyticsJson) {
        try {
            return PrintAnalytics(options);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "slowstrike: %s\n", error.what());
            return 1;
        }
    }
    // A playtest never touches the player's own progress: without a data folder it plays in one of
    // its own, removed after.
    std::filesystem::path scratch;
    if (options.playtest && options.dataDir.empty()) {
        scratch = std::filesystem::temp_directory_path() / fmt::format("slowstrike-playtest-{}", ::getpid());
        options.dataDir = scratch.string();
    }
    int status = 1;
    try {
        status = Run(options);
    } catch (const engine::InstanceLockError& error) {
        // Nothing of the folder was touched: there is nothing to flush, and the other game's saves
        // are its own.
        std::fprintf(stderr, "slowstrike: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        engine::Log::Exception(error);
    }
#ifdef __EMSCRIPTEN__
    // The run goes on in the browser's frames; it flushes its saves when it ends.
    if (webSession)
        return status;
    EM_ASM(
        {
            if (Module.onGameEnded)
                Module.onGameEnded($0);
        },
        status);
#endif
    FlushSaves();
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return status;
}
