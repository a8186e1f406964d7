#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::video {

// Reads framebuffers back without making the main thread wait for the copy: each read starts the
// copy into one of a ring of pixel buffer objects and returns; its pixels are mapped `lag` reads
// later, when the GPU has long finished it. Pixels are RGBA bytes, bottom row first. Needs its GL
// context current for every call, the destructor included.
//
// A software renderer (Mesa's llvmpipe) still finishes drawing the frame before it starts any
// copy of it, so there the read costs the rest of the frame's drawing; a GPU queues it.
class AsyncFrameReader {
public:
    explicit AsyncFrameReader(int lag = 2);
    ~AsyncFrameReader();
    AsyncFrameReader(const AsyncFrameReader&) = delete;
    AsyncFrameReader& operator=(const AsyncFrameReader&) = delete;

    // Starts reading `framebuffer`'s colour.
    void Start(unsigned framebuffer, int width, int height);
    // Hands the oldest read's pixels to `use` (they are valid only during the call) once `lag`
    // later reads have started, or at once with `now` (waiting for the copy if need be). False
    // when no read is due.
    bool TakeOldest(const std::function<void(const std::uint8_t* rgba)>& use, bool now = false);
    // Reads started and not yet taken.
    int pending() const { return pending_; }

private:
    struct Slot {
        unsigned buffer = 0;
        std::size_t capacity = 0;  // the buffer's size
        std::size_t bytes = 0;     // the read's size
    };

    Slot& SlotAt(int age) { return slots_[static_cast<std::size_t>(oldest_ + age) % slots_.size()]; }

    int lag_;
    std::vector<Slot> slots_;
    int oldest_ = 0;  // the slot of the oldest pending read
    int pending_ = 0;
};

}  // namespace engine::video
