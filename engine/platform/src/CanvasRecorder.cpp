/*
 * Records the page's canvas as WebM video in a browser build and hands the result to the user as a
 * download; in other builds each call does nothing or returns false. The recorder is kept on
 * Module.canvasRecorder, which also serves as the recording flag: starting sets it, stopping
 * clears it. The video itself is put together later, in the recorder's stop callback, after
 * StopAndDownload has returned.
 */
#include "engine/platform/CanvasRecorder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// clang-format off
// The first WebM type this browser records, or nothing.
EM_JS(int, CanvasRecorderSupported, (), {
    if (typeof MediaRecorder == 'undefined' || !Module.canvas || !Module.canvas.captureStream)
        return 0;
    return ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].some(
        (type) => MediaRecorder.isTypeSupported(type)) ? 1 : 0;
});

EM_JS(int, CanvasRecorderStart, (), {
    if (Module.canvasRecorder)
        return 0;
    const type = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].find(
        (candidate) => MediaRecorder.isTypeSupported(candidate));
    try {
        // The stream is captured at up to 30 frames a second. An exception here or in start lands
        // in the catch, before Module.canvasRecorder is set.
        const recorder = new MediaRecorder(Module.canvas.captureStream(30), {mimeType : type});
        const chunks = [];
        recorder.ondataavailable = (event) => {
            if (event.data.size > 0)
                chunks.push(event.data);
        };
        recorder.chunks = chunks;
        // Hands over data about every 250 ms, so chunks grows piece by piece during the recording.
        recorder.start(250);
        Module.canvasRecorder = recorder;
        return 1;
    } catch (error) {
        console.warn('replay recording could not start: ' + error);
        return 0;
    }
});

// The flag is cleared before the recorder has finished, so a new recording can start meanwhile.
// The stop event follows the last data event, so the blob holds every chunk.
EM_JS(void, CanvasRecorderStop, (const char* name), {
    const recorder = Module.canvasRecorder;
    if (!recorder)
        return;
    Module.canvasRecorder = null;
    const fileName = UTF8ToString(name);
    recorder.onstop = () => {
        const blob = new Blob(recorder.chunks, {type : 'video/webm'});
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = fileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        if (Module.onReplaySaved)
            Module.onReplaySaved(fileName, blob.size);
    };
    recorder.stop();
});

EM_JS(int, CanvasRecorderRecording, (), { return Module.canvasRecorder ? 1 : 0; });
// clang-format on

}  // namespace

namespace engine {

bool CanvasRecorder::supported() {
    return CanvasRecorderSupported() != 0;
}

bool CanvasRecorder::Start() {
    return supported() && CanvasRecorderStart() != 0;
}

void CanvasRecorder::StopAndDownload(const std::string& fileName) {
    CanvasRecorderStop(fileName.c_str());
}

bool CanvasRecorder::recording() {
    return CanvasRecorderRecording() != 0;
}

}  // namespace engine

#else

namespace engine {

bool CanvasRecorder::supported() {
    return false;
}

bool CanvasRecorder::Start() {
    return false;
}

void CanvasRecorder::StopAndDownload(const std::string&) {}

bool CanvasRecorder::recording() {
    return false;
}

}  // namespace engine

#endif
