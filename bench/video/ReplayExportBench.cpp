// A timed run: the first level cleared by a scripted finger, then one pass of its replay exported
// at the screen's size, with its sound. Prints what the export costs the main thread per video
// frame (starting the asynchronous read-back, taking the frame read a couple of frames earlier
// and handing it over; the whole frame's cost with and without the export is printed too) beside
// what the encoding thread spends on it (colour conversion, picture and sound encoding, mixing).
// On Mesa's llvmpipe starting a read-back waits for the frame's drawing to finish (a software
// renderer copies nothing before it has drawn it), so that part is the frame's own drawing moved
// earlier; the difference of the whole frames is what the export adds.
// Offscreen by default; `--window` renders into a real window (run it under Xvfb on a machine
// without a display).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "LevelDrag.h"
#include "LevelSession.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoFormat.h"
#include "replay/ReplayExporter.h"
#include "state/Data.h"
#include "state/LevelData.h"

int main(int argc, char** argv) {
    bool windowed = argc > 1 && std::string(argv[1]) == "--window";
    LevelSession session("ReplayExportBench", "", windowed);
    auto format = engine::video::ChooseVideoFormat();
    if (!format) {
        std::fprintf(stderr, "no video encoder in this libavcodec\n");
        return 1;
    }
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("slowstrike-replay-export-bench-" + std::to_string(::getpid()) + format->extension);
    ReplayExporter exporter(
        *engine::RenderSystem::current(), [&session] { return session.data().level.get(); }, path);
    if (!LandBlow(session) || !LandBlow(session, PlayerIkType::LeftLeg, HipsOf)) {
        std::fprintf(stderr, "the scripted finger did not clear the level\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    double exportingFrameSeconds = 0.0;
    int exportingFrames = 0;
    for (int frame = 0; frame < 3000 && !exporter.finished(); ++frame) {
        bool capturing = exporter.state() == ReplayExporter::State::Capturing;
        auto started = Clock::now();
        session.Frame();
        if (capturing) {
            exportingFrameSeconds += std::chrono::duration<double>(Clock::now() - started).count();
            ++exportingFrames;
        }
    }
    if (exporter.state() != ReplayExporter::State::Done) {
        std::fprintf(stderr, "the export did not finish: %s\n", exporter.error().c_str());
        return 1;
    }
    // The same replay again without the export, for the frame cost it adds.
    auto started = Clock::now();
    for (int frame = 0; frame < exportingFrames; ++frame)
        session.Frame();
    double plainFrameSeconds =
        std::chrono::duration<double>(Clock::now() - started).count() / exportingFrames;
    int frames = exporter.framesCaptured();
    std::printf("%s: exported %d frames (%s, sound %s, %s)\n", windowed ? "window" : "offscreen", frames,
                format->encoderName.c_str(),
                format->soundEncoderName.empty() ? "none" : format->soundEncoderName.c_str(),
                path.string().c_str());
    std::printf("main thread, read back and hand over: %.3f ms per exported frame\n",
                1000.0 * exporter.mainThreadSeconds() / frames);
    std::printf("  of which starting the read-back: %.3f ms, taking it and handing it over: %.3f ms\n",
                1000.0 * exporter.readStartSeconds() / frames,
                1000.0 * (exporter.mainThreadSeconds() - exporter.readStartSeconds()) / frames);
    std::printf("main thread, whole game frame while exporting: %.3f ms (%d frames)\n",
                1000.0 * exportingFrameSeconds / std::max(1, exportingFrames), exportingFrames);
    std::printf("main thread, whole game frame of the replay without exporting: %.3f ms\n",
                1000.0 * plainFrameSeconds);
    std::printf("encoding thread, convert and encode: %.3f ms per exported frame\n",
                1000.0 * exporter.encoderSeconds() / frames);
    return 0;
}
