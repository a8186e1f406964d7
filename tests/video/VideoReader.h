#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A video file read back through libavformat and libavcodec, the way a player would see it.
struct DecodedVideo {
    std::string container;  // libavformat's name of the format it found
    std::string codec;
    int width = 0;
    int height = 0;
    double framesPerSecond = 0.0;
    double durationSeconds = 0.0;  // the container's, from the stream's own record
    // Every decoded frame as RGB bytes, top row first.
    std::vector<std::vector<std::uint8_t>> frames;

    struct Rgb {
        int r, g, b;
    };
    Rgb Pixel(int frame, int x, int y) const {
        const std::uint8_t* p =
            frames[static_cast<size_t>(frame)].data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Throws std::runtime_error when the file cannot be opened or decoded.
DecodedVideo ReadVideo(const std::filesystem::path& path);

// The mean absolute difference of two frames' bytes, 0-255.
double FrameDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The spread of a frame's bytes: near 0 for a blank (single-colour) picture.
double FrameSpread(const std::vector<std::uint8_t>& frame);
