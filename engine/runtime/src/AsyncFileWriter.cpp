#include "engine/runtime/AsyncFileWriter.h"

#include "engine/runtime/Files.h"
#include "engine/runtime/MainThread.h"

namespace engine {

AsyncFileWriter::AsyncFileWriter() : thread_([this] { Run(); }) {}

AsyncFileWriter::~AsyncFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::shared_ptr<AsyncFileWriter> AsyncFileWriter::Shared() {
    // The writer posts completions to the main thread's queue until its last write, so that queue
    // must be made first: statics are destroyed in the reverse order of their making.
    MainThread::postedCount();
    static std::shared_ptr<AsyncFileWriter> writer = std::make_shared<AsyncFileWriter>();
    return writer;
}

void AsyncFileWriter::SaveAsync(std::filesystem::path path, std::string text, Completion onComplete) {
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
