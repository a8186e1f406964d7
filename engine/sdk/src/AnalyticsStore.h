#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "AnalyticsSchema.h"

namespace engine::sdk {

// Owns the analytics database on a writer thread of its own. Batches are stored in the order they
// are handed over, each in one transaction, in WAL mode with every commit flushed to disk, so a
// crash loses at most what was not yet handed over and never corrupts the file. When the database
// cannot be opened or written, that is logged once as an error and the store goes on with a
// database in memory; the file itself is left as it is.
class AnalyticsStore {
public:
    explicit AnalyticsStore(std::filesystem::path path);
    // Stores what was handed over, then closes the database.
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    void Store(AnalyticsBatch batch);
    void WaitIdle();
    AnalyticsRecords Read();
    bool inMemory() const { return inMemory_; }
    const std::filesystem::path& path() const { return path_; }

private:
    void Run();
    void Post(std::function<void()> job);
    // Jobs of the writer thread.
    void Open();
    void Write(const AnalyticsBatch& batch);
    void GoOnInMemory(const std::exception& why);

    std::filesystem::path path_;
    std::unique_ptr<SqliteDatabase> db_;  // used on the writer thread only
    std::atomic<bool> inMemory_{false};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::sdk
