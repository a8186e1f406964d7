#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "AnalyticsSchema.h"

namespace engine::sdk {

// How long the store waits between attempts at a database it could not write (locked by another
// process, a full disk), and how long it keeps trying when it closes.
struct AnalyticsRetryPolicy {
    std::chrono::milliseconds firstWait{250};
    std::chrono::milliseconds longestWait{8000};
    std::chrono::milliseconds patienceAtClose{6000};
};

// Owns the analytics database on a writer thread of its own. Batches are stored in the order they
// are handed over, each in one transaction, in WAL mode with every commit flushed to disk, so a
// crash loses at most what was not yet handed over and never corrupts the file.
//
// Nothing handed over is dropped for a passing failure: a batch that cannot be written (the file
// is locked, the disk is full) is kept, with every later one behind it, and tried again after a
// growing wait; closing the store keeps trying for a while before it gives up. A file that is not
// a database is moved aside ("analytics.db.broken-<time>") and a new one begins. Only a file that
// cannot be opened at all (a folder in its place, no permission) sends the session to a database
// in memory; the next start tries the file again.
class AnalyticsStore {
public:
    explicit AnalyticsStore(std::filesystem::path path, AnalyticsRetryPolicy retry = {});
    // Stores what was handed over (within the patience of the policy), then closes the database.
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    void Store(AnalyticsBatch batch);
    // Blocks until everything handed over is stored, or `patience` has passed with batches still
    // waiting for the database.
    void WaitIdle(std::chrono::milliseconds patience = std::chrono::seconds(10));
    AnalyticsRecords Read();
    bool inMemory() const { return inMemory_; }
    // Batches handed over and not yet stored because the database refused them.
    std::size_t waitingBatches() const { return waiting_; }
    const std::filesystem::path& path() const { return path_; }

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void Post(std::function<void()> job);
    bool RetryDue(Clock::time_point now) const;
    // Jobs of the writer thread.
    void Open();
    void OpenFile();
    bool TryOpen();
    void WriteWaiting();
    void OnWriteFailed(const std::exception& why);
    void GoOnInMemory(const std::exception& why);
    void GiveUpWaiting();

    std::filesystem::path path_;
    AnalyticsRetryPolicy retry_;
    std::unique_ptr<SqliteDatabase> db_;  // used on the writer thread only
    std::atomic<bool> inMemory_{false};
    std::atomic<std::size_t> waiting_{0};

    // Writer thread only: the batches not yet stored, oldest first, and the back-off.
    std::deque<AnalyticsBatch> unwritten_;
    std::chrono::milliseconds wait_{0};
    bool failing_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    Clock::time_point retryAt_{};
    bool retryPending_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::sdk
