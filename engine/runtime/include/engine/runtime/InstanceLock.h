#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine {

// Another process of the game holds the data folder.
class InstanceLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps a data folder to one process: two games saving into one folder would each overwrite the
// other's progress. Holds an advisory lock (flock) on "<folder>/.lock", which holds the owner's pid,
// for as long as it lives; the system drops the lock when the process ends, however it ends.
class InstanceLock {
public:
    // Throws InstanceLockError naming the folder and the pid of the process that holds it, or
    // std::runtime_error when the lock file cannot be made.
    explicit InstanceLock(const std::filesystem::path& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    static constexpr const char* kFileName = ".lock";

private:
    int fd_ = -1;
};

}  // namespace engine
