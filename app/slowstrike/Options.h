#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asks of the game.
struct Options {
    bool headless = false;
    bool render = true;                 // --no-render: headless logic only, no graphics context
    std::optional<int> frames;          // run this many frames, then exit; none: until closed
    float dt = 1.0f / 60.0f;            // the fixed frame time of headless runs
    std::string dataDir;                // empty: the default persistent data folder
    std::string contentDir;             // empty: the content/ of this build
    std::string screenshot;             // headless: write the last frame here as PNG
    std::string script;                 // headless: scripted pointer and key input
    bool analytics = false;             // print what the analytics store of the data folder holds, then exit
    bool analyticsJson = false;         // the same as JSON lines
    std::string dumpState;              // at exit, every object's world placement and the save, as text
    std::string dumpPoses;              // every frame, the poses the replay recorders took, as text
    std::optional<std::uint64_t> seed;  // the install's seed for this run, instead of the stored one
    std::string settingsDir;            // empty: the settings/ of this build (ad keys, simulated ad network)
    bool offline = false;               // the device reports no internet reachability
    bool autoplay = false;              // the game plays itself (autoplay)
    bool autoplayMistake = false;       // ... dragging limbs away from the enemy, so every attempt fails
    bool autoplayNewcomer = false;      // ... as a first-time player (slow to react, aiming roughly)
    bool playtest = false;              // play every level with no input, as newcomer and expert; report
    int attempts = 50;                  // playtest: attempts per level and model
    bool json = false;                  // playtest: the report as JSON
    int levels = 1;                     // autoplay: level attempts to play before exiting
    bool reportMemory = false;          // autoplay: each attempt's line also gives the process's memory
    // Write the first cleared level's replay to this video file (.mp4/.webm), then exit.
    std::string exportReplay;
    // The development tools (debug panel and keys) on; a development build only.
    bool dev = false;
    // The window's size in pixels; none: the largest 9:16 size that fits the display.
    std::optional<int> windowWidth, windowHeight;
    bool help = false;
};

// Throws std::invalid_argument naming the bad argument.
Options ParseOptions(int argc, char** argv);
const char* Usage();
