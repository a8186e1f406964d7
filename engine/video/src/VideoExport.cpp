/*
 * Runs a VideoFileEncoder on a worker thread fed through a bounded queue. PushFrame fills the
 * queue, Run empties it, and used pixel buffers return through spare_ to be filled again. One
 * mutex guards the queue, the flags and progress_, and one condition variable wakes both sides. An
 * exception on the worker ends up as text in progress_, which makes later pushes return false.
 */
#include "engine/video/VideoExport.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <memory>

namespace engine::video {

VideoExport::VideoExport(const std::filesystem::path& path, const VideoSettings& settings,
                         const VideoFormat& format, int expectedFrames, int queueCapacity)
    : path_(path),
      settings_(settings),
      frameBytes_(static_cast<std::size_t>(settings.inputWidth()) *
                  static_cast<std::size_t>(settings.inputHeight()) * 4),
      capacity_(queueCapacity > 0 ? static_cast<std::size_t>(queueCapacity) : 1) {
    progress_.expectedFrames = expectedFrames;
    if (settings.soundSampleRate > 0)
        mixer_.emplace(settings.soundSampleRate);
    // Started last, since Run uses the mixer and the members set above.
    worker_ = std::thread([this, format] { Run(format); });
}

VideoExport::~VideoExport() {
    {
        std::lock_guard lock(mutex_);
        // A closed export that is still being written counts as unfinished too, so its queued
        // frames are dropped; Finish keeps them.
        if (!progress_.finished)
            abandon_ = true;
        closing_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

std::vector<std::uint8_t> VideoExport::TakeSpareBuffer() {
    if (spare_.empty())
        return std::vector<std::uint8_t>(frameBytes_);
    std::vector<std::uint8_t> buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

bool VideoExport::PushFrame(const std::uint8_t* rgba, std::vector<engine::SoundMixer::Cue> sound) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.size() < capacity_ || progress_.failed(); });
    if (progress_.failed() || closing_)
        return false;
    std::vector<std::uint8_t> buffer = TakeSpareBuffer();
    // The copy runs unlocked so the worker can carry on. With a single caller the free place can't
    // be lost meanwhile, as the worker only takes frames out.
    lock.unlock();
    if (frameBytes_ > 0 && rgba)  // a refused size has no frame bytes to copy
        std::memcpy(buffer.data(), rgba, frameBytes_);
    lock.lock();
    queue_.push_back({std::move(buffer), std::move(sound)});
    ++progress_.framesQueued;
    lock.unlock();
    changed_.notify_all();
    return true;
}

void VideoExport::Close() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
}

VideoExportProgress VideoExport::Finish() {
    Close();
    // Joined without holding the mutex, which the worker needs for its last frames. A second call
    // finds nothing to join and returns the same result.
    if (worker_.joinable())
        worker_.join();
    return progress();
}

VideoExportProgress VideoExport::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

void VideoExport::Fail(const std::string& error) {
    {
        std::lock_guard lock(mutex_);
        progress_.error = error;
        queue_.clear();
    }
    changed_.notify_all();
}

// The frame, then the sound that plays while it shows: the track stays as long as the picture.
void VideoExport::EncodeFrame(VideoFileEncoder& encoder, QueuedFrame& frame) {
    encoder.AddFrame(frame.pixels.data());
    if (!mixer_)
        return;
    for (const engine::SoundMixer::Cue& cue : frame.sound)
        mixer_->Add(cue);
    std::int64_t shown = encoder.framesWritten();
    // Counted from the start of the video, so rounding doesn't add up: at 22050 Hz and 24 frames a
    // second the first frame ends at 918 and the second at 1837, giving chunks of 918 and 919.
    std::int64_t until = shown * settings_.soundSampleRate / settings_.framesPerSecond;
    auto count = static_cast<int>(until - mixer_->position());
    soundChunk_.resize(2 * static_cast<size_t>(std::max(count, 0)));
    mixer_->Render(count, soundChunk_.data());
    encoder.AddSound(soundChunk_.data(), count);
}

void VideoExport::Run(const VideoFormat& format) {
    try {
        VideoFileEncoder encoder(path_, settings_, format);
        for (;;) {
            QueuedFrame frame;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !queue_.empty() || closing_; });
                // Looked at before the queue, because closing alone still lets the queued frames
                // be written.
                if (abandon_)
                    return;  // the encoder's destructor removes the temporary
                if (queue_.empty())
                    break;
                frame = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all();
            auto started = std::chrono::steady_clock::now();
            EncodeFrame(encoder, frame);
            std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
            std::lock_guard lock(mutex_);
            progress_.encodeSeconds += spent.count();
            ++progress_.framesWritten;
            spare_.push_back(std::move(frame.pixels));
        }
        encoder.Finish();
        std::lock_guard lock(mutex_);
        progress_.finished = true;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

}  // namespace engine::video
