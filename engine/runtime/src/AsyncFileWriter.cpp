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

void AsyncFileWriter::SaveAsync(std::filesystem::path path, std::string text, Completion onComplete) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), std::move(text), std::move(onComplete)});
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
        if (write.onComplete)
            MainThread::Post([onComplete = std::move(write.onComplete), error] { onComplete(error); });
        lock.lock();
        busy_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

}  // namespace engine
