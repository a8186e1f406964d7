/*
 * Decodes a video file into memory and measures the result. ReadVideo opens the container, picks
 * the picture track and, if there is one, the sound track, then passes each of their packets to
 * its decoder and empties that decoder before reading on. At the end the decoders are flushed for
 * what they still hold. Pictures become tightly packed RGB rows and sound becomes one averaged
 * channel, the forms the measuring functions work on.
 */
#include "VideoReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Owns the FFmpeg objects of one read. The pointers to contexts start as null and the free
// functions accept null, so the destructor works wherever an exception cuts the read short. One
// frame and one packet are reused throughout, for pictures and sound alike.
struct Reader {
    std::function<bool(int)> keep;
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    AVCodecContext* soundCodec = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    ~Reader() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avcodec_free_context(&soundCodec);
        avformat_close_input(&container);
    }
};

void Check(int code, const std::string& what) {
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        throw std::runtime_error(what + ": " + text);
    }
}

// Adds exactly one entry per decoded frame, empty when its pixels are not wanted, so the position
// in the list stays the frame number that `keep` is asked about.
void Keep(Reader& reader, DecodedVideo& video) {
    if (!reader.keep(static_cast<int>(video.frames.size()))) {
        video.frames.emplace_back();
        return;
    }
    int width = reader.frame->width, height = reader.frame->height;
    reader.scaler =
        sws_getCachedContext(reader.scaler, width, height, static_cast<AVPixelFormat>(reader.frame->format),
                             width, height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // swscale writes whole SIMD blocks: convert into padded, aligned rows, then keep them tight.
    int padded = (width * 3 + 63) / 64 * 64;
    // A 270-pixel row takes 810 bytes and is padded to 832. The extra row and 64 bytes give writes
    // past the last row's end a place to land.
    std::vector<std::uint8_t> scratch(static_cast<size_t>(padded) * (height + 1) + 64);
    std::uint8_t* planes[1] = {scratch.data()};
    int stride[1] = {padded};
    sws_scale(reader.scaler, reader.frame->data, reader.frame->linesize, 0, height, planes, stride);
    std::vector<std::uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        std::copy_n(scratch.data() + static_cast<size_t>(y) * padded, width * 3,
                    rgb.data() + static_cast<size_t>(y) * width * 3);
    video.frames.push_back(std::move(rgb));
}

// One packet may give no frame or several. A negative code ends the loop, as when the decoder
// wants more input or has been flushed empty.
void Drain(Reader& reader, DecodedVideo& video) {
    while (avcodec_receive_frame(reader.codec, reader.frame) >= 0)
        Keep(reader, video);
}

// Planar formats keep each channel in its own plane, packed ones interleave them: sample 5 of
// channel 1 in stereo is at 5 in plane 1, or at 5 * 2 + 1 = 11 in the only plane. A format not
// listed throws, so it cannot pass as silence.
float SampleAt(const AVFrame* frame, int channel, int index) {
    auto format = static_cast<AVSampleFormat>(frame->format);
    bool planar = av_sample_fmt_is_planar(format);
    int channels = frame->ch_layout.nb_channels;
    const std::uint8_t* plane = frame->extended_data[planar ? channel : 0];
    int at = planar ? index : index * channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float*>(plane)[at];
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const std::int16_t*>(plane)[at] / 32768.0f;
        case AV_SAMPLE_FMT_S32:
            return static_cast<float>(reinterpret_cast<const std::int32_t*>(plane)[at] / 2147483648.0);
        default:
            throw std::runtime_error(std::string("sound samples as ") + av_get_sample_fmt_name(format));
    }
}

// Averaging keeps a mono sound at its own level when both sides carry it. Samples are appended
// without looking at timestamps, so index divided by sample rate is the time SoundLevel relies on.
void DrainSound(Reader& reader, DecodedVideo& video) {
    while (avcodec_receive_frame(reader.soundCodec, reader.frame) >= 0) {
        int channels = reader.frame->ch_layout.nb_channels;
        for (int i = 0; i < reader.frame->nb_samples; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += SampleAt(reader.frame, c, i);
            video.sound.samples.push_back(sum / static_cast<float>(std::max(1, channels)));
        }
    }
}

// A stream's own length counts in ticks of its time base. Some files, WebM among them, may carry
// none per stream; then the container's is used, counted in microseconds, so 1500000 is 1.5 s.
double StreamSeconds(const AVFormatContext* container, const AVStream* stream) {
    if (stream->duration != AV_NOPTS_VALUE)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    return static_cast<double>(container->duration) / AV_TIME_BASE;
}

// The sound track's decoder, or -1 when the file has none.
int OpenSound(Reader& reader, DecodedVideo& video) {
    const AVCodec* decoder = nullptr;
    int index = av_find_best_stream(reader.container, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0)
        return -1;
    AVStream* stream = reader.container->streams[index];
    reader.soundCodec = avcodec_alloc_context3(decoder);
    Check(avcodec_parameters_to_context(reader.soundCodec, stream->codecpar), "sound decoder parameters");
    Check(avcodec_open2(reader.soundCodec, decoder, nullptr), "open the sound decoder");
    video.hasSound = true;
    video.sound.codec = decoder->name;
    video.sound.sampleRate = stream->codecpar->sample_rate;
    video.sound.channels = stream->codecpar->ch_layout.nb_channels;
    video.sound.durationSeconds = StreamSeconds(reader.container, stream);
    return index;
}

}  // namespace

DecodedVideo ReadVideo(const std::filesystem::path& path, const std::function<bool(int)>& keep) {
    Reader reader;
    reader.keep = keep;
    Check(avformat_open_input(&reader.container, path.c_str(), nullptr, nullptr), "open " + path.string());
    Check(avformat_find_stream_info(reader.container, nullptr), "stream info of " + path.string());
    const AVCodec* decoder = nullptr;
    int index = av_find_best_stream(reader.container, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    Check(index, "no video stream in " + path.string());
    AVStream* stream = reader.container->streams[index];
    reader.codec = avcodec_alloc_context3(decoder);
    Check(avcodec_parameters_to_context(reader.codec, stream->codecpar), "decoder parameters");
    Check(avcodec_open2(reader.codec, decoder, nullptr), "open the decoder");

    DecodedVideo video;
    video.container = reader.container->iformat->name;
    video.codec = decoder->name;
    video.width = stream->codecpar->width;
    video.height = stream->codecpar->height;
    video.framesPerSecond = av_q2d(stream->avg_frame_rate);
    video.durationSeconds = StreamSeconds(reader.container, stream);
    int soundIndex = OpenSound(reader, video);
    while (av_read_frame(reader.container, reader.packet) >= 0) {
        if (reader.packet->stream_index == index) {
            // The decoder is drained after every packet, so it has room for the next one and
            // sending does not fail for being full.
            Check(avcodec_send_packet(reader.codec, reader.packet), "decode");
            Drain(reader, video);
        } else if (reader.packet->stream_index == soundIndex) {
            Check(avcodec_send_packet(reader.soundCodec, reader.packet), "decode the sound");
            DrainSound(reader, video);
        }
        // The packet is reused, so its data must be released on each pass, also for packets of
        // other streams.
        av_packet_unref(reader.packet);
    }
    // A null packet marks the end of input. Decoders may hold frames back for reordering, and
    // without this the last ones would be missing from the count.
    avcodec_send_packet(reader.codec, nullptr);
    Drain(reader, video);
    if (soundIndex >= 0) {
        avcodec_send_packet(reader.soundCodec, nullptr);
        DrainSound(reader, video);
    }
    return video;
}

double SoundLevel(const DecodedVideo& video, double from, double to) {
    const auto& samples = video.sound.samples;
    // Clamped at zero first, since converting a negative double to size_t is undefined. From 0.1
    // to 0.9 s at 48000 Hz the range is samples 4800 up to 43200.
    auto begin = static_cast<size_t>(std::max(0.0, from * video.sound.sampleRate));
    auto end = std::min(samples.size(), static_cast<size_t>(std::max(0.0, to * video.sound.sampleRate)));
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

double FrameDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Frames that are empty or differ in size count as the largest difference possible.
    if (a.size() != b.size() || a.empty())
        return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

double FrameSpread(const std::vector<std::uint8_t>& frame) {
    if (frame.empty())
        return 0.0;
    // All three colour channels share one mean. A flat grey frame gives 0; half black and half
    // white gives 127.5.
    double mean = 0.0;
    for (std::uint8_t v : frame)
        mean += v;
    mean /= static_cast<double>(frame.size());
    double deviation = 0.0;
    for (std::uint8_t v : frame)
        deviation += std::abs(v - mean);
    return deviation / static_cast<double>(frame.size());
}
