/*
 * Turns RGBA pictures and optional stereo sound into a compressed video file through FFmpeg. A
 * picture is flipped if needed, scaled and converted to YUV 4:2:0, then sent to the video encoder;
 * sound is gathered until it fills an encoder frame, then sent to its own encoder. Both paths end
 * in Send, which writes the packets into one shared container. The constructor opens everything
 * and writes the container header, frames and sound may then arrive in turn, and Finish drains
 * both encoders before the temporary is renamed.
 */
#include "engine/video/VideoFileEncoder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FfmpegLibraries.h"

namespace engine::video {
namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ffmpeg().av_strerror(code, text, sizeof text);
    return text;
}

// Named like the other atomic writes' temporaries, so one left by a killed process is swept
// away at the next start.
std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
    // The process id separates running processes and the counter separates encoders within one, so
    // two exports to the same path never share a temporary. The first one for clip.mp4 in process
    // 4242 is clip.mp4.tmp.4242.0, in the same folder, which keeps the final rename on one file
    // system.
    static std::atomic<int> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return temporary;
}

void CheckSettings(const std::filesystem::path& path, const VideoSettings& settings) {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("video " + path.string() + ": " + why);
    };
    if (settings.width <= 0 || settings.height <= 0)
        fail("the frame size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
             " is empty");
    if (settings.width % 2 != 0 || settings.height % 2 != 0)
        fail("the frame size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
             " must be even");
    if (settings.inputWidth() <= 0 || settings.inputHeight() <= 0)
        fail("the source size " + std::to_string(settings.inputWidth()) + "x" +
             std::to_string(settings.inputHeight()) + " is empty");
    if (settings.framesPerSecond <= 0 || settings.framesPerSecond > 240)
        fail("the frame rate " + std::to_string(settings.framesPerSecond) + " lies outside 1-240");
    // Zero passes on purpose: it means that no sound track is made.
    if (settings.soundSampleRate < 0 || settings.soundSampleRate > 192000)
        fail("the sound rate " + std::to_string(settings.soundSampleRate) + " lies outside 0-192000");
}

// The encoder's own sample layout that we can fill; planar float first, as most take it.
AVSampleFormat ChooseSampleFormat(const AVCodec* encoder) {
    constexpr AVSampleFormat kKnown[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16P,
                                         AV_SAMPLE_FMT_S16};
    // The outer loop walks our own order, so our preference wins over the encoder's. An encoder
    // offering S16 and then FLT gets FLT. The offered list ends with AV_SAMPLE_FMT_NONE, and a
    // null list offers nothing.
    for (AVSampleFormat wanted : kKnown)
        for (const AVSampleFormat* offered = encoder->sample_fmts; offered && *offered != AV_SAMPLE_FMT_NONE;
             ++offered)
            if (*offered == wanted)
                return wanted;
    return AV_SAMPLE_FMT_NONE;
}

// Writes `frames` interleaved stereo floats into an audio frame in its sample format.
void FillSoundFrame(AVFrame* frame, const float* stereo, int frames) {
    auto format = static_cast<AVSampleFormat>(frame->format);
    for (int i = 0; i < frames; ++i) {
        for (int side = 0; side < 2; ++side) {
            float value = stereo[2 * i + side];
            // Used by the two 16-bit layouts only; the float layouts take the value unclamped. The
            // clamp keeps louder input from wrapping round: 1.5 becomes 32767, and -1.0 becomes
            // -32767.
            auto whole = static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
            // Planar layouts keep each side in its own plane, indexed by i alone. Packed ones
            // share plane 0, so the right sample of frame 3 lands at index 7. The default branch
            // is S16, the one layout left of those ChooseSampleFormat can return.
            switch (format) {
                case AV_SAMPLE_FMT_FLTP:
                    reinterpret_cast<float*>(frame->data[side])[i] = value;
                    break;
                case AV_SAMPLE_FMT_FLT:
                    reinterpret_cast<float*>(frame->data[0])[2 * i + side] = value;
                    break;
                case AV_SAMPLE_FMT_S16P:
                    reinterpret_cast<std::int16_t*>(frame->data[side])[i] = whole;
                    break;
                default:
                    reinterpret_cast<std::int16_t*>(frame->data[0])[2 * i + side] = whole;
                    break;
            }
        }
    }
}

// Fast settings: exports must keep pace with the renderer on a phone-class machine.
void TuneEncoder(AVCodecContext* codec, const VideoFormat& format) {
    // These are private options of the encoder, read when it is opened, so this must run before
    // avcodec_open2. H.264 is steered by constant quality and gets no bit rate, while VP9 gets a
    // target of 4 Mbit/s.
    const FfmpegFunctions& ffmpeg = Ffmpeg();
    if (format.codec == VideoCodec::H264) {
        ffmpeg.av_opt_set(codec->priv_data, "preset", "veryfast", 0);
        ffmpeg.av_opt_set(codec->priv_data, "crf", "20", 0);
    } else {
        ffmpeg.av_opt_set(codec->priv_data, "deadline", "realtime", 0);
        ffmpeg.av_opt_set(codec->priv_data, "cpu-used", "8", 0);
        ffmpeg.av_opt_set(codec->priv_data, "row-mt", "1", 0);
        codec->bit_rate = 4'000'000;
    }
}

}  // namespace

// Holds all FFmpeg objects of one encode. The pointers start out null and the destructor copes
// with any of them still being null, so Open may throw at any step and what was made so far is
// released.
struct VideoFileEncoder::Backend {
    // The first member, so a system without usable FFmpeg libraries throws here, before anything
    // has been allocated and before the settings are checked.
    const FfmpegFunctions& ffmpeg = Ffmpeg();
    std::filesystem::path path;
    std::filesystem::path temporary;
    VideoSettings settings;
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // The number of frames encoded, and so also the timestamp of the next one.
    int frames = 0;
    // The sound track, when there is one.
    AVCodecContext* soundCodec = nullptr;
    AVStream* soundStream = nullptr;
    AVFrame* soundFrame = nullptr;
    int soundFrameSize = 0;
    std::vector<float> pendingSound;  // interleaved stereo, less than one codec frame's worth
    // Timestamp of the next sound frame to encode, counted in samples per side. It trails
    // soundFrames, which counts what was handed in, by whatever still waits in pendingSound.
    std::int64_t soundPts = 0;
    std::int64_t soundFrames = 0;
    // Set only once the file is in place; until then the destructor deletes the temporary.
    bool finished = false;
    // Scratch copy of the picture with its top row first, kept between frames to save an
    // allocation for each.
    std::vector<std::uint8_t> upright;

    [[noreturn]] void Fail(const std::string& what, int code) const {
        throw std::runtime_error("video " + path.string() + ": " + what + " (" + AvError(code) + ")");
    }

    void Open(const VideoFormat& format) {
        const AVCodec* encoder = ffmpeg.avcodec_find_encoder_by_name(format.encoderName.c_str());
        if (!encoder)
            throw std::runtime_error("video " + path.string() + ": this libavcodec has no " +
                                     format.encoderName + " encoder");
        // The container is chosen by muxer name, since the temporary's name does not end in the
        // video's extension and FFmpeg could not tell the format from it.
        int error = ffmpeg.avformat_alloc_output_context2(&container, nullptr, format.muxerName.c_str(),
                                                          temporary.c_str());
        if (error < 0)
            Fail("cannot make a " + format.muxerName + " container", error);
        stream = ffmpeg.avformat_new_stream(container, nullptr);
        codec = ffmpeg.avcodec_alloc_context3(encoder);
        if (!stream || !codec)
            Fail("out of memory", AVERROR(ENOMEM));
        codec->width = settings.width;
        codec->height = settings.height;
        // One tick lasts one frame, so the timestamps are simply 0, 1, 2 and so on.
        codec->time_base = AVRational{1, settings.framesPerSecond};
        codec->framerate = AVRational{settings.framesPerSecond, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // At most one second between key frames, so a player can seek to within about a second.
        codec->gop_size = settings.framesPerSecond;
        // Such containers, MP4 among them, keep the codec's setup data in their header instead of
        // in the stream. The flag must be set before the encoder is opened, as opening it produces
        // that data, which is then copied into the stream's parameters.
        if (container->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        TuneEncoder(codec, format);
        if ((error = ffmpeg.avcodec_open2(codec, encoder, nullptr)) < 0)
            Fail("cannot open the " + format.encoderName + " encoder", error);
        if ((error = ffmpeg.avcodec_parameters_from_context(stream->codecpar, codec)) < 0)
            Fail("cannot describe the stream", error);
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = codec->framerate;
        // The sound stream has to exist before avformat_write_header, because the header describes
        // all the streams and none can be added afterwards.
        if (settings.soundSampleRate > 0)
            OpenSound(format);
        if ((error = ffmpeg.avio_open(&container->pb, temporary.c_str(), AVIO_FLAG_WRITE)) < 0)
            Fail("cannot write " + temporary.string(), error);
        if ((error = ffmpeg.avformat_write_header(container, nullptr)) < 0)
            Fail("cannot write the container header", error);
        OpenConversion();
    }

    void OpenSound(const VideoFormat& format) {
        const AVCodec* encoder = format.soundEncoderName.empty()
                                     ? nullptr
                                     : ffmpeg.avcodec_find_encoder_by_name(format.soundEncoderName.c_str());
        if (!encoder)
            throw std::runtime_error("video " + path.string() +
                                     ": this libavcodec has no sound encoder for " + format.muxerName);
        soundStream = ffmpeg.avformat_new_stream(container, nullptr);
        soundCodec = ffmpeg.avcodec_alloc_context3(encoder);
        soundFrame = ffmpeg.av_frame_alloc();
        if (!soundStream || !soundCodec || !soundFrame)
            Fail("out of memory", AVERROR(ENOMEM));
        soundCodec->sample_fmt = ChooseSampleFormat(encoder);
        if (soundCodec->sample_fmt == AV_SAMPLE_FMT_NONE)
            throw std::runtime_error("video " + path.string() + ": the " + format.soundEncoderName +
                                     " encoder takes no sample format we write");
        soundCodec->sample_rate = settings.soundSampleRate;
        ffmpeg.av_channel_layout_default(&soundCodec->ch_layout, 2);
        soundCodec->bit_rate = 128'000;
        soundCodec->time_base = AVRational{1, settings.soundSampleRate};
        if (container->oformat->flags & AVFMT_GLOBALHEADER)
            soundCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int error = ffmpeg.avcodec_open2(soundCodec, encoder, nullptr);
        if (error < 0)
            Fail("cannot open the " + format.soundEncoderName + " encoder at " +
                     std::to_string(settings.soundSampleRate) + " Hz",
                 error);
        if ((error = ffmpeg.avcodec_parameters_from_context(soundStream->codecpar, soundCodec)) < 0)
            Fail("cannot describe the sound stream", error);
        // Only a wish: writing the header may replace it with a time base that suits the
        // container, which is why Send rescales every packet.
        soundStream->time_base = soundCodec->time_base;
        // Encoders that take any length get frames of about 20 ms.
        soundFrameSize = soundCodec->frame_size > 0 ? soundCodec->frame_size : 1024;
        soundFrame->format = soundCodec->sample_fmt;
        soundFrame->sample_rate = soundCodec->sample_rate;
        // The buffer is allocated for a full codec frame. EncodeSound may lower nb_samples for the
        // last, short frame but never goes above this size.
        soundFrame->nb_samples = soundFrameSize;
        if ((error = ffmpeg.av_channel_layout_copy(&soundFrame->ch_layout, &soundCodec->ch_layout)) < 0 ||
            (error = ffmpeg.av_frame_get_buffer(soundFrame, 0)) < 0)
            Fail("cannot allocate a sound frame", error);
    }

    // Encodes the gathered sound in whole codec frames; with `all`, the short rest too.
    void EncodeSound(bool all) {
        // Counts sample pairs, not floats. With a frame size of 1024 and 3000 pairs gathered, two
        // frames go out at timestamps 0 and 1024, and 952 pairs stay behind. With `all`, these
        // follow as one short frame at 2048. Only the last frame of a track may be short, so `all`
        // belongs to Finish.
        auto gathered = [&] { return static_cast<int>(pendingSound.size() / 2); };
        int used = 0;
        while (gathered() - used >= soundFrameSize || (all && gathered() > used)) {
            int count = std::min(soundFrameSize, gathered() - used);
            // The encoder may still hold a reference to the samples sent last time; this gives the
            // frame a buffer of its own before it is overwritten.
            if (int error = ffmpeg.av_frame_make_writable(soundFrame); error < 0)
                Fail("cannot reuse the sound frame", error);
            soundFrame->nb_samples = count;
            FillSoundFrame(soundFrame, pendingSound.data() + 2 * static_cast<size_t>(used), count);
            soundFrame->pts = soundPts;
            soundPts += count;
            used += count;
            Send(soundCodec, soundStream, soundFrame);
        }
        // Erased once after the loop instead of per frame, so the rest is moved to the front a
        // single time.
        pendingSound.erase(pendingSound.begin(),
                           pendingSound.begin() + 2 * static_cast<std::ptrdiff_t>(used));
    }

    void OpenConversion() {
        scaler = ffmpeg.sws_getContext(settings.inputWidth(), settings.inputHeight(), AV_PIX_FMT_RGBA,
                                       settings.width, settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                       nullptr, nullptr, nullptr);
        frame = ffmpeg.av_frame_alloc();
        packet = ffmpeg.av_packet_alloc();
        if (!scaler || !frame || !packet)
            Fail("cannot set up the colour conversion", AVERROR(ENOMEM));
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = settings.width;
        frame->height = settings.height;
        if (int error = ffmpeg.av_frame_get_buffer(frame, 0); error < 0)
            Fail("cannot allocate a frame", error);
    }

    void Convert(const std::uint8_t* rgba) {
        // The encoder may keep earlier pictures for reference or reordering, so a buffer it still
        // shares is replaced before the new picture is drawn into it.
        if (int error = ffmpeg.av_frame_make_writable(frame); error < 0)
            Fail("cannot reuse the frame", error);
        int stride = settings.inputWidth() * 4;
        const std::uint8_t* source = rgba;
        if (settings.bottomRowFirst) {
            // Turn the picture upright row by row (on this thread, off the renderer's): swscale's
            // fast unscaled paths do not all take a negative stride.
            upright.resize(static_cast<size_t>(stride) * settings.inputHeight());
            // With 720 rows, row 0 is copied from source row 719 and row 719 from source row 0.
            for (int row = 0; row < settings.inputHeight(); ++row)
                std::memcpy(upright.data() + static_cast<size_t>(row) * stride,
                            rgba + static_cast<size_t>(settings.inputHeight() - 1 - row) * stride, stride);
            source = upright.data();
        }
        const std::uint8_t* planes[1] = {source};
        ffmpeg.sws_scale(scaler, planes, &stride, 0, settings.inputHeight(), frame->data, frame->linesize);
    }

    // Sends a frame (or the end, for nullptr) and writes every packet the encoder has ready.
    void Encode(AVFrame* input) { Send(codec, stream, input); }

    // One frame in may give no packet or several, as encoders delay and reorder. Reading until the
    // encoder reports EAGAIN leaves it ready for the next frame. A null input starts the drain,
    // which ends with AVERROR_EOF, and after that the encoder takes no more frames.
    void Send(AVCodecContext* encoder, AVStream* target, AVFrame* input) {
        int error = ffmpeg.avcodec_send_frame(encoder, input);
        if (error < 0)
            Fail("the encoder refused a frame", error);
        while ((error = ffmpeg.avcodec_receive_packet(encoder, packet)) >= 0) {
            // Encoder ticks become container ticks: at 30 frames per second, timestamp 3 becomes
            // 100 in a stream that counts milliseconds.
            ffmpeg.av_packet_rescale_ts(packet, encoder->time_base, target->time_base);
            packet->stream_index = target->index;
            // Holds packets back as needed to order picture and sound by time. It takes over the
            // packet's data and leaves the packet blank, so the same one can be used again.
            error = ffmpeg.av_interleaved_write_frame(container, packet);
            if (error < 0)
                Fail("cannot write to " + temporary.string(), error);
        }
        if (error != AVERROR(EAGAIN) && error != AVERROR_EOF)
            Fail("the encoder failed", error);
    }

    void Close() {
        if (container && container->pb)
            ffmpeg.avio_closep(&container->pb);
    }

    ~Backend() {
        ffmpeg.sws_freeContext(scaler);
        ffmpeg.av_frame_free(&frame);
        ffmpeg.av_packet_free(&packet);
        ffmpeg.avcodec_free_context(&codec);
        ffmpeg.av_frame_free(&soundFrame);
        ffmpeg.avcodec_free_context(&soundCodec);
        // avformat_free_context does not close the output file, so it is closed first, while the
        // container still exists. After a successful Finish the handle is already null and nothing
        // happens here.
        Close();
        ffmpeg.avformat_free_context(container);
        if (!finished) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
        }
    }
};

VideoFileEncoder::VideoFileEncoder(const std::filesystem::path& path, const VideoSettings& settings,
                                   const VideoFormat& format)
    : backend_(std::make_unique<Backend>()) {
    CheckSettings(path, settings);
    backend_->path = path;
    backend_->temporary = TemporaryFor(path);
    backend_->settings = settings;
    backend_->Open(format);
}

VideoFileEncoder::~VideoFileEncoder() = default;

void VideoFileEncoder::AddFrame(const std::uint8_t* rgba) {
    Backend& b = *backend_;
    if (b.finished)
        throw std::logic_error("video " + b.path.string() + ": a frame after Finish");
    b.Convert(rgba);
    b.frame->pts = b.frames;
    b.Encode(b.frame);
    // Counted only after encoding succeeded, so a frame that threw is not included.
    ++b.frames;
}

void VideoFileEncoder::AddSound(const float* stereo, int frames) {
    Backend& b = *backend_;
    if (!b.soundCodec)
        throw std::logic_error("video " + b.path.string() + ": sound for a video made without a sound track");
    if (b.finished)
        throw std::logic_error("video " + b.path.string() + ": sound after Finish");
    if (frames <= 0)
        return;
    // The samples are copied, so the caller may reuse its buffer as soon as this returns.
    b.pendingSound.insert(b.pendingSound.end(), stereo, stereo + 2 * static_cast<std::ptrdiff_t>(frames));
    b.soundFrames += frames;
    b.EncodeSound(false);
}

void VideoFileEncoder::Finish() {
    Backend& b = *backend_;
    if (b.finished)
        return;
    if (b.frames == 0)
        throw std::runtime_error("video " + b.path.string() + ": no frames to write");
    // Encoders hold frames back, so the end of the video is missing without this drain. The
    // sound's short rest must go in before its own drain, and both must be over before the trailer
    // is written.
    b.Encode(nullptr);
    if (b.soundCodec) {
        b.EncodeSound(true);
        b.Send(b.soundCodec, b.soundStream, nullptr);
    }
    if (int error = b.ffmpeg.av_write_trailer(b.container); error < 0)
        b.Fail("cannot finish the container", error);
    // Closed before the rename, so that an error in writing out the last buffered bytes is still
    // reported and a video already at the final path stays untouched.
    if (int error = b.ffmpeg.avio_closep(&b.container->pb); error < 0)
        b.Fail("cannot close " + b.temporary.string(), error);
    std::error_code error;
    std::filesystem::rename(b.temporary, b.path, error);
    if (error)
        throw std::runtime_error("video " + b.path.string() + ": cannot move the finished file into place (" +
                                 error.message() + ")");
    // Reached only when every step worked. After an exception above, the flag stays false and the
    // destructor removes the temporary.
    b.finished = true;
}

int VideoFileEncoder::framesWritten() const {
    return backend_->frames;
}
std::int64_t VideoFileEncoder::soundFramesWritten() const {
    return backend_->soundFrames;
}
const std::filesystem::path& VideoFileEncoder::path() const {
    return backend_->path;
}

}  // namespace engine::video
