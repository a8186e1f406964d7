#include "engine/runtime/AsyncFileWriter.h"

#include "engine/runtime/Files.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/PersistentStorage.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each save is written at once, on the main thread, into the
// data folder's copy in memory, and handed on to the browser's lasting storage. Its completions
// still arrive at the start of a later frame, as they do from the writer thread.
AsyncFileWriter::AsyncFileWriter() = default;
AsyncFileWriter::~AsyncFileWriter() = default;
#else
AsyncFileWriter::AsyncFileWriter() : thread_([this] { Run(); }) {}

AsyncFileWriter::~AsyncFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}
#endif

std::shared_ptr<AsyncFileWriter> AsyncFileWriter::Shared() {
    // The writer posts completions to the main thread's queue until its last write, so that queue
    // must be made first: statics are destroyed in the reverse order of their making.
    MainThread::postedCount();
    static std::shared_ptr<AsyncFileWriter> writer = std::make_shared<AsyncFileWriter>();
    return writer;
}

void AsyncFileWriter::SaveAsync(std::filesystem::path path, std::string text, Completion onComplete) {
#ifdef __EMSCRIPTEN__
    std::exception_ptr error = Perform(Write{path, std::move(text), {}});
    if (onComplete)
        MainThread::Post([onComplete = std::move(onComplete), error] { onComplete(error); });
    PersistDataFolder();
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        // Only the last waiting write may take the new text: replacing an earlier one would let
        // this state overtake the saves of other files asked for in between.
        if (!queue_.empty() && queue_.back().path == path) {
            queue_.back().text = std::move(text);
            if (onComplete)
                queue_.back().onComplete.push_back(std::move(onComplete));
            ++coalesced_;
            return;
        }
        Write write{std::move(path), std::move(text), {}};
        if (onComplete)
            write.onComplete.push_back(std::move(onComplete));
        queue_.push_back(std::move(write));
    }
    wake_.notify_one();
}

void AsyncFileWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::size_t AsyncFileWriter::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

std::size_t AsyncFileWriter::coalescedCount() const {
    std::lock_guard lock(mutex_);
    return coalesced_;
}

std::exception_ptr AsyncFileWriter::Perform(const Write& write) {
    try {
        std::filesystem::path parent = write.path.parent_path();
        if (!parent.empty())
            std::filesystem::create_directories(parent);
        files::WriteAtomically(write.path, write.text);
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

void AsyncFileWriter::Run() {
#ifdef __EMSCRIPTEN__
    return;  // never started: see the constructor
#endif
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty())
            return;  // stopping, and everything asked for is written
        Write write = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::exception_ptr error = Perform(write);
        for (Completion& onComplete : write.onComplete)
            MainThread::Post([onComplete = std::move(onComplete), error] { onComplete(error); });
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

}  // namespace engine
