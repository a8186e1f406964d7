#pragma once

// FFmpeg's libraries pull in well over a hundred shared libraries of their own (every codec,
// TLS, fonts, ...). Linked into the game they would all be mapped and relocated at every start,
// which costs tens of milliseconds before main even runs, for the few players who ever export a
// replay. So they are opened on first use and called through this table instead.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#define SLOWSTRIKE_FFMPEG_FUNCTIONS(X) \
    X(av_channel_layout_copy)          \
    X(av_channel_layout_default)       \
    X(av_frame_alloc)                  \
    X(av_frame_free)                   \
    X(av_frame_get_buffer)             \
    X(av_frame_make_writable)          \
    X(av_interleaved_write_frame)      \
    X(av_opt_set)                      \
    X(av_packet_alloc)                 \
    X(av_packet_free)                  \
    X(av_packet_rescale_ts)            \
    X(av_strerror)                     \
    X(av_write_trailer)                \
    X(avcodec_alloc_context3)          \
    X(avcodec_find_encoder_by_name)    \
    X(avcodec_free_context)            \
    X(avcodec_open2)                   \
    X(avcodec_parameters_from_context) \
    X(avcodec_receive_packet)          \
    X(avcodec_send_frame)              \
    X(avformat_alloc_output_context2)  \
    X(avformat_free_context)           \
    X(avformat_new_stream)             \
    X(avformat_write_header)           \
    X(avio_closep)                     \
    X(avio_open)                       \
    X(sws_freeContext)                 \
    X(sws_getContext)                  \
    X(sws_scale)

namespace engine::video {

// The FFmpeg functions the encoder uses, each under its own name.
struct FfmpegFunctions {
#define SLOWSTRIKE_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    SLOWSTRIKE_FFMPEG_FUNCTIONS(SLOWSTRIKE_FFMPEG_POINTER)
#undef SLOWSTRIKE_FFMPEG_POINTER
};

// Opens the libraries the first time it is asked (from any thread); throws std::runtime_error,
// naming the library or function missing, when this system's FFmpeg cannot be used.
const FfmpegFunctions& Ffmpeg();

}  // namespace engine::video
