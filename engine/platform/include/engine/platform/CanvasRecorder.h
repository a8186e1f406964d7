#pragma once

#include <string>

namespace engine {

// Records what the page's canvas shows into a WebM with the browser's own recorder
// (MediaRecorder over the canvas's stream) and hands the file to the player as a download. Only
// the browser build has a canvas; elsewhere, and in browsers without such a recorder, it is not
// supported and nothing starts.
class CanvasRecorder {
public:
    static bool supported();
    // False when recording could not start (not supported, or already recording).
    static bool Start();
    // Ends the recording; the browser offers the file as `fileName` once it is complete.
    static void StopAndDownload(const std::string& fileName);
    static bool recording();
};

}  // namespace engine
