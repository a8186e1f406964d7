#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes text files off the main thread, one after another in the order they were asked for.
// Each file is replaced atomically (files::WriteAtomically, missing folders created first), and
// its completion, with the exception that stopped it or none, is reported on the main thread at
// the start of a later frame (MainThread). Destroying the writer finishes the writes already
// queued; completions that have not been delivered by then still arrive.
//
// A save of a file whose previous save is still the last one waiting replaces that one's text:
// only the newest state needs the disk, and nothing asked for later is overtaken, so the files
// always change in the order they were asked to. Both completions then report the one write.
class AsyncFileWriter {
public:
    using Completion = std::function<void(std::exception_ptr error)>;

    AsyncFileWriter();
    ~AsyncFileWriter();
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    // The process's own writer, which every save of the game goes through, so that one flush
    // (WaitIdle) before the process ends puts everything on disk. It lives until the process
    // exits, finishing its queue then at the latest.
    static std::shared_ptr<AsyncFileWriter> Shared();

    void SaveAsync(std::filesystem::path path, std::string text, Completion onComplete = nullptr);
    // Blocks until every write asked for so far is on disk or has failed.
    void WaitIdle();
    // Writes asked for and not yet finished.
    std::size_t pendingCount() const;
    // Saves that were folded into a later save of the same file instead of being written.
    std::size_t coalescedCount() const;
    // The thread that performs every write.
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    struct Write {
        std::filesystem::path path;
        std::string text;
        std::vector<Completion> onComplete;
    };
    void Run();
    static std::exception_ptr Perform(const Write& write);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Write> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::size_t coalesced_ = 0;
    std::thread thread_;
};

}  // namespace engine
