#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// Writes text files off the main thread, one after another in the order they were asked for.
// Each file is replaced atomically (files::WriteAtomically, missing folders created first), and
// its completion, with the exception that stopped it or none, is reported on the main thread at
// the start of a later frame (MainThread). Destroying the writer finishes the writes already
// queued; completions that have not been delivered by then still arrive.
class AsyncFileWriter {
public:
    using Completion = std::function<void(std::exception_ptr error)>;

    AsyncFileWriter();
    ~AsyncFileWriter();
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    void SaveAsync(std::filesystem::path path, std::string text, Completion onComplete = nullptr);
    // Blocks until every write asked for so far is on disk or has failed.
    void WaitIdle();
    // Writes asked for and not yet finished.
    std::size_t pendingCount() const;

private:
    struct Write {
        std::filesystem::path path;
        std::string text;
        Completion onComplete;
    };
    void Run();
    static std::exception_ptr Perform(const Write& write);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Write> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
