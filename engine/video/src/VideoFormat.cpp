#include "engine/video/VideoFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace engine::video {
namespace {

VideoFormat H264() {
    return {VideoCodec::H264, "libx264", "mp4", ".mp4"};
}
VideoFormat Vp9() {
    return {VideoCodec::Vp9, "libvpx-vp9", "webm", ".webm"};
}

bool CanEncode(const VideoFormat& format) {
    return avcodec_find_encoder_by_name(format.encoderName.c_str()) != nullptr;
}

}  // namespace

std::optional<VideoFormat> ChooseVideoFormat() {
    for (const VideoFormat& format : {H264(), Vp9()})
        if (CanEncode(format))
            return format;
    return std::nullopt;
}

std::optional<VideoFormat> VideoFormatForExtension(const std::string& extension) {
    for (const VideoFormat& format : {H264(), Vp9()})
        if (format.extension == extension && CanEncode(format))
            return format;
    return std::nullopt;
}

}  // namespace engine::video
