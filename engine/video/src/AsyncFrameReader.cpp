#include "engine/video/AsyncFrameReader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

namespace engine::video {

namespace {

// Puts the read framebuffer and pack buffer bindings back as they were, however the scope is left.
struct KeepBindings {
    GLint read = 0, pack = 0;
    KeepBindings() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack);
    }
    ~KeepBindings() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(pack));
    }
};

}  // namespace

AsyncFrameReader::AsyncFrameReader(int lag) : lag_(std::max(0, lag)) {
    // One more buffer than the lag: the newest read goes to one that has been taken.
    slots_.resize(static_cast<std::size_t>(lag_) + 1);
    for (Slot& slot : slots_)
        glGenBuffers(1, &slot.buffer);
}

AsyncFrameReader::~AsyncFrameReader() {
    for (Slot& slot : slots_)
        glDeleteBuffers(1, &slot.buffer);
}

void AsyncFrameReader::Start(unsigned framebuffer, int width, int height) {
    if (pending_ == static_cast<int>(slots_.size()))
        throw std::logic_error("AsyncFrameReader: every buffer holds a read not yet taken");
    KeepBindings keep;
    Slot& slot = SlotAt(pending_);
    slot.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.capacity != slot.bytes) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(slot.bytes), nullptr, GL_STREAM_READ);
        slot.capacity = slot.bytes;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the bound pack buffer: the copy is queued, nothing comes back yet.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ++pending_;
}

bool AsyncFrameReader::TakeOldest(const std::function<void(const std::uint8_t*)>& use, bool now) {
    if (pending_ == 0 || (!now && pending_ <= lag_))
        return false;
    KeepBindings keep;
    Slot& slot = SlotAt(0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    const void* mapped =
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(slot.bytes), GL_MAP_READ_BIT);
    oldest_ = (oldest_ + 1) % static_cast<int>(slots_.size());
    --pending_;
    if (!mapped)
        throw std::runtime_error("cannot map a frame read back from OpenGL");
    // Unmapped again even when `use` throws.
    struct Unmap {
        ~Unmap() { glUnmapBuffer(GL_PIXEL_PACK_BUFFER); }
    } unmap;
    use(static_cast<const std::uint8_t*>(mapped));
    return true;
}

}  // namespace engine::video
