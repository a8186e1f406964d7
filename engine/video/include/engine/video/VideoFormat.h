#pragma once

#include <optional>
#include <string>

namespace engine::video {

// A codec and the container it travels in.
enum class VideoCodec { H264, Vp9 };

struct VideoFormat {
    VideoCodec codec = VideoCodec::H264;
    std::string encoderName;  // libavcodec's name of the encoder ("libx264", "libvpx-vp9")
    std::string muxerName;    // libavformat's name of the container ("mp4", "webm")
    std::string extension;    // with its dot: ".mp4", ".webm"
    // libavcodec's name of the sound encoder that suits the container ("aac"; "libopus" or
    // "libvorbis"); empty when this libavcodec has none, and the video goes without sound.
    std::string soundEncoderName;
};

// H.264 with AAC sound in MP4 when this libavcodec can encode it (it plays everywhere), else VP9 with Opus
// (or Vorbis) in WebM; nothing when neither encoder is built in. Decided at run time: distributions differ.
std::optional<VideoFormat> ChooseVideoFormat();

// The format a file name asks for by its extension (".mp4" or ".webm"), when it can be encoded.
std::optional<VideoFormat> VideoFormatForExtension(const std::string& extension);

}  // namespace engine::video
