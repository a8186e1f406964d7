/*
 * Names each folder by process id and a running counter, so parallel test processes and several
 * folders in one process stay apart.
 */
#include "TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <string>

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    _path = std::filesystem::temp_directory_path() /
            ("slowstrike-audio-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    // With an error code a failed removal can't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}
