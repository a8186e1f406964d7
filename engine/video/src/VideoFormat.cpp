/*
 * Picks a video format by asking the loaded libavcodec which encoders it has. Both public
 * functions build the two candidates, H.264 first, and return the first that fits; they throw when
 * FFmpeg cannot be loaded.
 */
#include "engine/video/VideoFormat.h"

#include <initializer_list>

#include "FfmpegLibraries.h"

namespace engine::video {
namespace {

// The first sound encoder of the list this libavcodec has.
std::string FirstSoundEncoder(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (Ffmpeg().avcodec_find_encoder_by_name(name))
            return name;
    // A missing sound encoder does not rule the format out, since CanEncode looks at the video
    // encoder alone.
    return {};
}

VideoFormat H264() {
    return {VideoCodec::H264, "libx264", "mp4", ".mp4", FirstSoundEncoder({"aac"})};
}
VideoFormat Vp9() {
    return {VideoCodec::Vp9, "libvpx-vp9", "webm", ".webm", FirstSoundEncoder({"libopus", "libvorbis"})};
}

bool CanEncode(const VideoFormat& format) {
    return Ffmpeg().avcodec_find_encoder_by_name(format.encoderName.c_str()) != nullptr;
}

}  // namespace

std::optional<VideoFormat> ChooseVideoFormat() {
    for (const VideoFormat& format : {H264(), Vp9()})
        if (CanEncode(format))
            return format;
    return std::nullopt;
}

std::optional<VideoFormat> VideoFormatForExtension(const std::string& extension) {
    // The comparison is exact, so ".MP4" or "mp4" finds nothing.
    for (const VideoFormat& format : {H264(), Vp9()})
        if (format.extension == extension && CanEncode(format))
            return format;
    return std::nullopt;
}

}  // namespace engine::video
