#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/video/VideoFileEncoder.h"

namespace engine::video {

// Where an export stands; safe to read from any thread.
struct VideoExportProgress {
    int framesQueued = 0;
    int framesWritten = 0;
    int expectedFrames = 0;      // 0 when not known
    bool finished = false;       // the file is in place
    std::string error;           // why it failed; empty while it goes well
    double encodeSeconds = 0.0;  // the encoding thread's time spent converting and encoding

    bool failed() const { return !error.empty(); }
    // 0-1 when the length is known.
    float fraction() const {
        return expectedFrames > 0 ? static_cast<float>(framesWritten) / static_cast<float>(expectedFrames)
                                  : 0.0f;
    }
};

// Encodes a video on a thread of its own: the caller hands over frames (a copy, into a bounded
// queue that waits when the encoder falls behind, so memory stays bounded) and carries on
// rendering. With a sound rate in the settings, the encoder also mixes the sound track from the
// cues handed over with the frames, a frame's length of sound after each frame. Finish waits for the encoder
// and reports the result; destroying an unfinished export abandons it and leaves no file.
class VideoExport {
public:
    VideoExport(const std::filesystem::path& path, const VideoSettings& settings, const VideoFormat& format,
                int expectedFrames = 0, int queueCapacity = 8);
    ~VideoExport();
    VideoExport(const VideoExport&) = delete;
    VideoExport& operator=(const VideoExport&) = delete;

    // Copies one inputWidth() * inputHeight() RGBA frame into the queue; false once the export has failed.
    // `sound`: what starts, changes or stops from this frame on (moments in seconds of the video).
    bool PushFrame(const std::uint8_t* rgba, std::vector<engine::SoundMixer::Cue> sound = {});
    // No more frames: the encoder finishes the file on its own thread (poll progress()).
    void Close();
    // Waits until every queued frame is written and the file is in place (or the export failed).
    VideoExportProgress Finish();

    VideoExportProgress progress() const;
    const std::filesystem::path& path() const { return path_; }
    const VideoSettings& settings() const { return settings_; }

private:
    struct QueuedFrame {
        std::vector<std::uint8_t> pixels;
        std::vector<engine::SoundMixer::Cue> sound;
    };

    void Run(const VideoFormat& format);
    void EncodeFrame(VideoFileEncoder& encoder, QueuedFrame& frame);
    std::vector<std::uint8_t> TakeSpareBuffer();
    void Fail(const std::string& error);

    std::filesystem::path path_;
    VideoSettings settings_;
    std::size_t frameBytes_ = 0;
    std::size_t capacity_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QueuedFrame> queue_;
    std::vector<std::vector<std::uint8_t>> spare_;  // written frames' buffers, reused
    bool closing_ = false;                          // no more frames will come
    bool abandon_ = false;                          // stop without finishing the file
    VideoExportProgress progress_;
    // Only the encoding thread touches these.
    std::optional<engine::SoundMixer> mixer_;
    std::vector<float> soundChunk_;
    std::thread worker_;
};

}  // namespace engine::video
