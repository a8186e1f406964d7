#include "AnalyticsStore.h"

#include <algorithm>
#include <future>
#include <optional>

#include "engine/runtime/Files.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/PersistentStorage.h"

namespace engine::sdk {
namespace {

// Passed to cache_size with a minus sign, which SQLite reads as KiB; a positive number would count
// pages.
constexpr int kPageCacheKiB = 64;

int PrimaryCode(const SqliteError& error) {
    return error.code() & 0xff;
}

// Another connection holds the file for now: worth waiting for.
bool IsPassing(const SqliteError& error) {
    return PrimaryCode(error) == SQLITE_BUSY || PrimaryCode(error) == SQLITE_LOCKED;
}

// The file holds something, but not a database this store can use.
bool IsNotADatabase(const SqliteError& error) {
    return PrimaryCode(error) == SQLITE_NOTADB || PrimaryCode(error) == SQLITE_CORRUPT;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser build has no threads: each job runs as it is posted, on the main thread, and what
// it wrote is handed on to the browser's lasting storage. (No other connection shares the file
// there, so the retry policy never comes into play.)
AnalyticsStore::AnalyticsStore(std::filesystem::path path, AnalyticsRetryPolicy retry)
    : path_(std::move(path)), retry_(retry) {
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
AnalyticsStore::AnalyticsStore(std::filesystem::path path, AnalyticsRetryPolicy retry)
    : path_(std::move(path)), retry_(retry) {
    thread_ = std::thread([this] { Run(); });
    Post([this] { Open(); });
}

AnalyticsStore::~AnalyticsStore() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or the thread could check its condition, miss the wake-up and sleep
        // on while join waits.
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
    ++waiting_;
    Post([this, batch = std::move(batch)]() mutable {
        unwritten_.push_back(std::move(batch));
        // While a retry is scheduled the batch waits behind the older ones, in order.
        if (!failing_)
            WriteWaiting();
    });
}

void AnalyticsStore::WaitIdle(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, patience, [this] { return jobs_.empty() && !busy_ && waiting_ == 0; });
}

AnalyticsRecords AnalyticsStore::Read() {
    std::promise<AnalyticsRecords> result;
    Post([this, &result] {
        try {
            if (!db_)
                throw std::runtime_error("the analytics database " + path_.string() + " is not open yet");
            result.set_value(ReadAnalyticsRecords(*db_));
        } catch (...) {
            result.set_exception(std::current_exception());
        }
    });
    return result.get_future().get();
}

bool AnalyticsStore::RetryDue(Clock::time_point now) const {
    return retryPending_ && now >= retryAt_;
}

// Jobs first, in order; a due retry when there are none. Once stopping, the retries go on until
// nothing waits or the patience at close has run out.
void AnalyticsStore::Run() {
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> giveUpAt;
    while (true) {
        Clock::time_point now = Clock::now();
        std::function<void()> job;
        if (!jobs_.empty()) {
            job = std::move(jobs_.front());
            jobs_.pop_front();
        } else if (RetryDue(now)) {
            retryPending_ = false;
            job = [this] { WriteWaiting(); };
        } else if (stopping_ && !retryPending_) {
            break;
        } else if (stopping_ && giveUpAt && now >= *giveUpAt) {
            lock.unlock();
            GiveUpWaiting();
            lock.lock();
            break;
        } else {
            if (stopping_ && !giveUpAt)
                giveUpAt = now + retry_.patienceAtClose;
            if (retryPending_)
                wake_.wait_until(lock, giveUpAt ? std::min(retryAt_, *giveUpAt) : retryAt_);
            else
                wake_.wait(lock);
            continue;
        }
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& error) {
            Log::Error(std::string("[Analytics] ") + error.what());
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    lock.unlock();
    db_.reset();
}

void AnalyticsStore::Open() {
    TryOpen();
}

void AnalyticsStore::OpenFile() {
    std::filesystem::create_directories(path_.parent_path());
    auto db = std::make_unique<SqliteDatabase>(path_.string(), SqliteDatabase::Mode::ReadWrite);
    // WAL keeps the file whole whatever happens mid-write; FULL flushes every commit, so a
    // stored frame survives a power cut too. The writer thread pays for it, not the frame.
    std::string mode = db->QueryText("PRAGMA journal_mode = WAL");
    if (mode != "wal")
        throw std::runtime_error("the database " + path_.string() + " cannot use WAL (journal mode " + mode +
                                 ")");
    db->Execute("PRAGMA synchronous = FULL");
    // The store only appends, yet SQLite's page cache would keep every page it wrote, up to
    // 2 MB: memory that grows with each event of a long session. Appends touch a few pages.
    db->Execute("PRAGMA cache_size = -" + std::to_string(kPageCacheKiB));
    CreateAnalyticsSchema(*db);
    db_ = std::move(db);
}

// False while the file is held by another connection: the retry opens it later.
bool AnalyticsStore::TryOpen() {
    try {
        OpenFile();
        return true;
    } catch (const SqliteError& error) {
        if (IsPassing(error)) {
            OnWriteFailed(error);
            return false;
        }
        if (!IsNotADatabase(error)) {
            GoOnInMemory(error);
            return true;
        }
        auto kept = files::KeepBroken(path_);
        if (!kept) {
            GoOnInMemory(error);
            return true;
        }
        // Its journal belongs to the old file; a new database must not replay it.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path companion = path_.string() + suffix;
            std::error_code ec;
            if (std::filesystem::exists(companion, ec))
                files::KeepBroken(companion);
        }
        Log::Error("[Analytics] the file " + path_.string() + " is not a database (" + error.what() +
                   "); it is kept as " + kept->string() + " and a new database begins");
    } catch (const std::exception& error) {
        GoOnInMemory(error);
        return true;
    }
    try {
        OpenFile();
    } catch (const std::exception& error) {
        GoOnInMemory(error);
    }
    return true;
}

void AnalyticsStore::WriteWaiting() {
    if (!db_ && !TryOpen())
        return;
    while (!unwritten_.empty()) {
        try {
            WriteAnalyticsBatch(*db_, unwritten_.front());
        } catch (const SqliteError& error) {
            // A file spoilt under the store is opened again, and moved aside if need be.
            if (IsNotADatabase(error))
                db_.reset();
            OnWriteFailed(error);
            return;
        } catch (const std::exception& error) {
            OnWriteFailed(error);
            return;
        }
        unwritten_.pop_front();
        --waiting_;
    }
    if (failing_)
        Log::Info("[Analytics] the database " + path_.string() + " takes events again");
    failing_ = false;
    wait_ = std::chrono::milliseconds(0);
}

// Logged once for a run of failures; the waits double up to the longest.
void AnalyticsStore::OnWriteFailed(const std::exception& why) {
    if (!failing_) {
        wait_ = retry_.firstWait;
        Log::Error("[Analytics] cannot write to the database " + path_.string() + " (" + why.what() + "); " +
                   std::to_string(unwritten_.size()) + " batches are kept and tried again");
    } else {
        wait_ = std::min(wait_ * 2, retry_.longestWait);
    }
    failing_ = true;
    std::lock_guard lock(mutex_);
    retryAt_ = Clock::now() + wait_;
    retryPending_ = true;
}

void AnalyticsStore::GoOnInMemory(const std::exception& why) {
    Log::Error("[Analytics] cannot use the database " + path_.string() + " (" + why.what() +
               "); analytics goes on in memory");
    db_ = std::make_unique<SqliteDatabase>(":memory:", SqliteDatabase::Mode::ReadWrite);
    CreateAnalyticsSchema(*db_);
    inMemory_ = true;
}

void AnalyticsStore::GiveUpWaiting() {
    std::size_t events = 0;
    for (const AnalyticsBatch& batch : unwritten_)
        events += batch.events.size();
    Log::Error("[Analytics] events lost: " + std::to_string(events) + " events could not be stored in " +
               path_.string() + " before closing");
    unwritten_.clear();
    waiting_ = 0;
}

}  // namespace engine::sdk
