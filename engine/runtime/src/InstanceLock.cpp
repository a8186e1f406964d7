/*
 * Gives one process at a time the use of a data folder, through an exclusive flock held for the
 * object's lifetime. The constructor opens the file, tries the lock without waiting, and writes
 * its pid only once it holds it; a process that loses reads that pid through its own descriptor
 * for the error message. The kernel's lock decides ownership, so a leftover file with an old pid
 * blocks nobody.
 */
#include "engine/runtime/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The pid the holder wrote, as text ("unknown" while it has not written it yet).
std::string HolderPid(int fd) {
    char text[32] = {};
    ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<size_t>(got) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid.empty() ? "unknown" : pid;
}

void WritePid(int fd) {
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter pid would leave old digits behind: "99\n" written over "12345\n"
    // reads back as "99\n45\n".
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& folder) {
    std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0)
        throw std::runtime_error("cannot make the lock file " + file.string() + ": " + std::strerror(errno));
    int locked;
    do
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved at once, because reading the pid and closing the descriptor can overwrite errno.
        int error = errno;
        std::string pid = HolderPid(fd_);
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw InstanceLockError("the data folder " + folder.string() +
                                    " is in use by another Slowstrike (pid " + pid +
                                    "); close it first, or give this one its own --data-dir");
        throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(error));
    }
    WritePid(fd_);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);  // closing drops the lock; the file stays, so no second process races its creation
}

}  // namespace engine
