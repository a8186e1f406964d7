/*
 * Mixes timed cues for many voices into one interleaved stereo float stream. Add files each cue
 * under the output frame it falls on, and Render cuts its block into stretches at those frames,
 * applying what is due and then mixing the voices up to the next cue. A cue therefore takes effect
 * on its exact frame, even in mid-block. position_ counts the frames mixed so far and is the clock
 * that both sides share.
 */
#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

SoundMixer::SoundMixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0)
        throw std::invalid_argument("a sound mix needs a positive sample rate");
}

std::int64_t SoundMixer::FrameOf(double seconds) const {
    return static_cast<std::int64_t>(std::llround(seconds * sampleRate_));
}

void SoundMixer::Add(const Cue& cue) {
    // A cue whose time has passed is filed at the present frame, but keeps its own `at`, from
    // which Apply works out how late it is.
    pending_.emplace(std::max(position_, FrameOf(cue.at)), cue);
}

void SoundMixer::Apply(const Cue& cue) {
    switch (cue.kind) {
        case Cue::Kind::Start: {
            // A start without samples acts as a stop for that voice.
            if (cue.samples.empty()) {
                voices_.erase(cue.voice);
                return;
            }
            Voice voice{cue.samples, 0.0, std::clamp(cue.volume, 0.0f, 1.0f), cue.pitch, cue.loop};
            // A start heard late goes on from where the sound has got to by now.
            double late = std::max(0.0, static_cast<double>(position_) / sampleRate_ - cue.at);
            // The cursor counts source frames: a cue for 1.0 s heard at 1.5 s, with offset 0,
            // pitch 2 and a 44100 Hz sound, begins at frame 44100.
            voice.cursor = (cue.offset + late * cue.pitch) * cue.samples.frequency;
            voices_[cue.voice] = voice;
            return;
        }
        case Cue::Kind::Volume:
            if (auto found = voices_.find(cue.voice); found != voices_.end())
                found->second.volume = std::clamp(cue.volume, 0.0f, 1.0f);
            return;
        case Cue::Kind::Pitch:
            if (auto found = voices_.find(cue.voice); found != voices_.end() && cue.pitch > 0.0f)
                found->second.pitch = cue.pitch;
            return;
        case Cue::Kind::Stop:
            voices_.erase(cue.voice);
            return;
    }
}

bool SoundMixer::MixVoice(Voice& voice, int frames, float* out) const {
    const auto& pcm = *voice.samples.interleaved;
    const int channels = voice.samples.channels;
    const std::int64_t length = voice.samples.frames();
    // Source frames per output frame: a 22050 Hz sound at pitch 1 in a 44100 Hz mix moves on by
    // 0.5.
    const double step = voice.pitch * voice.samples.frequency / sampleRate_;
    constexpr float kScale = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (voice.cursor >= static_cast<double>(length)) {
            if (!voice.loop)
                return false;
            // Keeping the overshoot holds the loop in time: with length 100, a cursor of 100.5
            // goes on at 0.5.
            voice.cursor = std::fmod(voice.cursor, static_cast<double>(length));
        }
        // Linear interpolation between neighbouring sample frames (the last one wraps when looping).
        auto index = static_cast<std::int64_t>(voice.cursor);
        auto fraction = static_cast<float>(voice.cursor - static_cast<double>(index));
        std::int64_t next = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
        for (int side = 0; side < 2; ++side) {
            int channel = channels == 2 ? side : 0;
            float a = pcm[static_cast<size_t>(index * channels + channel)];
            float b = pcm[static_cast<size_t>(next * channels + channel)];
            // Voices add up here, so the buffer must be zeroed first, and the sum may pass 1 until
            // Render clamps it.
            out[2 * i + side] += (a + (b - a) * fraction) * kScale * voice.volume;
        }
        voice.cursor += step;
    }
    return true;
}

void SoundMixer::Mix(int frames, float* out) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (MixVoice(it->second, frames, out))
            ++it;
        else
            it = voices_.erase(it);
    }
    // Moves on even when no voice sounds, so that later cues still come due.
    position_ += frames;
}

void SoundMixer::Render(int frames, float* out) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    float* cursor = out;
    std::int64_t end = position_ + std::max(frames, 0);
    while (position_ < end) {
        // Every cue due by now, then the stretch up to the next one.
        while (!pending_.empty() && pending_.begin()->first <= position_) {
            Apply(pending_.begin()->second);
            pending_.erase(pending_.begin());
        }
        // The loop above leaves only cues later than position_, so each stretch is at least one
        // frame long and the outer loop ends.
        std::int64_t until = pending_.empty() ? end : std::min(end, pending_.begin()->first);
        auto stretch = static_cast<int>(until - position_);
        Mix(stretch, cursor);
        cursor += 2 * stretch;
    }
    for (float* sample = out; sample != cursor; ++sample)
        *sample = std::clamp(*sample, -1.0f, 1.0f);
}

}  // namespace engine
