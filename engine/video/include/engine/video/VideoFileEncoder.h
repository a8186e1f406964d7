#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/video/VideoFormat.h"

namespace engine::video {

struct VideoSettings {
    int width = 0;  // both even: the encoders store colour at half resolution
    int height = 0;
    int framesPerSecond = 30;
    // Frames read back from OpenGL start with the bottom row; they are flipped while converted.
    bool bottomRowFirst = true;
    // The size of the frames handed in, when it differs from the video's: they are scaled.
    int sourceWidth = 0;
    int sourceHeight = 0;
    // A stereo sound track at this many samples a second, in the format's sound codec; 0 for a
    // silent video.
    int soundSampleRate = 0;

    int inputWidth() const { return sourceWidth > 0 ? sourceWidth : width; }
    int inputHeight() const { return sourceHeight > 0 ? sourceHeight : height; }
};

// Encodes RGBA frames into one video file on the calling thread. The file is written to a
// temporary beside its final path and renamed into place only by Finish, so a failed or
// abandoned encode never leaves a partial video behind. Errors throw std::runtime_error naming
// the file and what went wrong.
class VideoFileEncoder {
public:
    VideoFileEncoder(const std::filesystem::path& path, const VideoSettings& settings,
                     const VideoFormat& format);
    // Without Finish, the temporary is removed.
    ~VideoFileEncoder();
    VideoFileEncoder(const VideoFileEncoder&) = delete;
    VideoFileEncoder& operator=(const VideoFileEncoder&) = delete;

    // One frame of inputWidth() * inputHeight() RGBA pixels (4 bytes each), shown for 1 / framesPerSecond.
    void AddFrame(const std::uint8_t* rgba);
    // The next `frames` stereo sound frames (interleaved left and right, -1..1) of the sound
    // track; any length, they are gathered into the codec's own frames. Needs soundSampleRate.
    void AddSound(const float* stereo, int frames);
    // Flushes the encoders, closes the container and moves the file into place.
    void Finish();

    int framesWritten() const;
    // Sound frames handed in so far.
    std::int64_t soundFramesWritten() const;
    const std::filesystem::path& path() const;

private:
    struct Backend;
    std::unique_ptr<Backend> backend_;
};

}  // namespace engine::video
