#pragma once

#include <cstdint>
#include <vector>

namespace engine::video {

// Reads a framebuffer's colour as RGBA bytes, bottom row first, into `pixels` (resized to fit).
// Needs its GL context current. Reading from inside a render overlay catches the frame at that
// point: an overlay that runs before the UI's sees the scene without the screens on top.
void ReadFramebufferPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& pixels);

}  // namespace engine::video
