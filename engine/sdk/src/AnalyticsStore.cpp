#include "AnalyticsStore.h"

#include <future>

#include "engine/runtime/Log.h"
#include "engine/runtime/PersistentStorage.h"

namespace engine::sdk {
namespace {

constexpr int kPageCacheKiB = 64;

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each job runs as it is posted, on the main thread, and what
// it wrote is handed on to the browser's lasting storage.
AnalyticsStore::AnalyticsStore(std::filesystem::path path) : path_(std::move(path)) {
    Post([this] { Open(); });
}

AnalyticsStore::~AnalyticsStore() {
    db_.reset();
    PersistDataFolder();
}

void AnalyticsStore::Post(std::function<void()> job) {
    try {
        job();
    } catch (const std::exception& error) {
        Log::Error(std::string("[Analytics] ") + error.what());
    }
    PersistDataFolder();
}
#else
AnalyticsStore::AnalyticsStore(std::filesystem::path path) : path_(std::move(path)) {
    thread_ = std::thread([this] { Run(); });
    Post([this] { Open(); });
}

AnalyticsStore::~AnalyticsStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void AnalyticsStore::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}
#endif

void AnalyticsStore::Store(AnalyticsBatch batch) {
    Post([this, batch = std::move(batch)] { Write(batch); });
}

void AnalyticsStore::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

AnalyticsRecords AnalyticsStore::Read() {
    std::promise<AnalyticsRecords> result;
    Post([this, &result] {
        try {
            if (!db_)
                throw std::runtime_error("the analytics store has no database");
            result.set_value(ReadAnalyticsRecords(*db_));
        } catch (...) {
            result.set_exception(std::current_exception());
        }
    });
    return result.get_future().get();
}

void AnalyticsStore::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            break;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& error) {
            Log::Error(std::string("[Analytics] ") + error.what());
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
    db_.reset();
}

void AnalyticsStore::Open() {
    try {
        std::filesystem::create_directories(path_.parent_path());
        db_ = std::make_unique<SqliteDatabase>(path_.string(), SqliteDatabase::Mode::ReadWrite);
        // WAL keeps the file whole whatever happens mid-write; FULL flushes every commit, so a
        // stored frame survives a power cut too. The writer thread pays for it, not the frame.
        std::string mode = db_->QueryText("PRAGMA journal_mode = WAL");
        if (mode != "wal")
            throw std::runtime_error("the database " + path_.string() + " cannot use WAL (journal mode " +
                                     mode + ")");
        db_->Execute("PRAGMA synchronous = FULL");
        // The store only appends, yet SQLite's page cache would keep every page it wrote, up to
        // 2 MB: memory that grows with each event of a long session. Appends touch a few pages.
        db_->Execute("PRAGMA cache_size = -" + std::to_string(kPageCacheKiB));
        CreateAnalyticsSchema(*db_);
    } catch (const std::exception& error) {
        GoOnInMemory(error);
    }
}

void AnalyticsStore::Write(const AnalyticsBatch& batch) {
    if (!db_)
        throw std::runtime_error("events lost: the analytics store has no database");
    try {
        WriteAnalyticsBatch(*db_, batch);
        return;
    } catch (const std::exception& error) {
        if (inMemory_) {
            Log::Error(std::string("[Analytics] events lost: ") + error.what());
            return;
        }
        GoOnInMemory(error);
    }
    try {
        WriteAnalyticsBatch(*db_, batch);
    } catch (const std::exception& error) {
        Log::Error(std::string("[Analytics] events lost: ") + error.what());
    }
}

void AnalyticsStore::GoOnInMemory(const std::exception& why) {
    Log::Error("[Analytics] cannot use the database " + path_.string() + " (" + why.what() +
               "); analytics goes on in memory");
    db_.reset();
    db_ = std::make_unique<SqliteDatabase>(":memory:", SqliteDatabase::Mode::ReadWrite);
    CreateAnalyticsSchema(*db_);
    inMemory_ = true;
}

}  // namespace engine::sdk
