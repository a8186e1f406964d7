#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Every decoded frame as RGB bytes, top row first (an empty one for a frame not kept).
    std::vector<std::vector<std::uint8_t>> frames;

    // The sound track, when the file has one: its samples decoded, the channels averaged.
    struct Sound {
        std::string codec;
        int sampleRate = 0;
        int channels = 0;
        double durationSeconds = 0.0;  // the container's record for the stream
        std::vector<float> samples;
    };
    bool hasSound = false;
    Sound sound;

    struct Rgb {
        int r, g, b;
    };
    Rgb Pixel(int frame, int x, int y) const {
        const std::uint8_t* p =
            frames[static_cast<size_t>(frame)].data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Throws std::runtime_error when the file cannot be opened or decoded. `keep` says which frames
// (by number) keep their pixels: a long video at full size would not fit in memory.
DecodedVideo ReadVideo(
    const std::filesystem::path& path, const std::function<bool(int frame)>& keep = [](int) { return true; });

// The root mean square of the sound track over [from, to) seconds; 0 outside the track.
double SoundLevel(const DecodedVideo& video, double from, double to);

// The mean absolute difference of two frames' bytes, 0-255.
double FrameDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
// The spread of a frame's bytes: near 0 for a blank (single-colour) picture.
double FrameSpread(const std::vector<std::uint8_t>& frame);
