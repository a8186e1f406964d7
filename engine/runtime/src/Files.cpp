#include "engine/runtime/Files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::files {
namespace {

// Reads errno when called, so it must run before any cleanup call that could change it.
std::runtime_error Failure(const std::string& what, const std::filesystem::path& path) {
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// A rename is only durable once the folder holding it is flushed too.
void SyncFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is ignored here: the rename has already taken effect, so the new content is in place
    // even if its durability could not be forced.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::string_view kTemporaryMark = ".tmp.";
constexpr std::string_view kBrokenMark = ".broken-";

// The pid of a temporary named "<file>.tmp.<pid>.<n>", or 0 when the name is not one of ours.
long TemporaryOwner(const std::string& name) {
    // Searching from the end finds the mark that was appended last, even if the file's own name
    // contains one. For "a.json.tmp.412.7" the rest is "412.7", the dot is at 3 and the result is
    // 412.
    size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    std::string rest = name.substr(mark + kTemporaryMark.size());
    size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size())
        return 0;
    auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(std::string_view(rest).substr(0, dot)) || !digits(std::string_view(rest).substr(dot + 1)))
        return 0;
    return std::stol(rest.substr(0, dot));
}

// A pid that has since been reused counts as running, so the error is on the side of keeping a
// temporary.
bool ProcessRuns(long pid) {
    return pid == ::getpid() || std::filesystem::exists("/proc/" + std::to_string(pid));
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    // Fixed-width fields from year down to second make text order equal time order, which
    // TrimBrokenCopies relies on when sorting.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Older broken copies go first once more than `keep` of them are beside the file.
void TrimBrokenCopies(const std::filesystem::path& path, int keep) {
    std::error_code ec;
    std::string prefix = path.filename().string() + std::string(kBrokenMark);
    std::vector<std::filesystem::path> copies;
    for (auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            copies.push_back(entry.path());
    std::sort(copies.begin(), copies.end());  // the stamp sorts by time, the counter after it
    // With 7 copies and keep 5, indexes 0 and 1 go. Adding keep to i, rather than subtracting it
    // from the size, avoids unsigned wraparound when there are fewer copies than keep.
    for (size_t i = 0; i + static_cast<size_t>(keep) < copies.size(); ++i)
        std::filesystem::remove_all(copies[i], ec);
}

struct WriteObserver {
    std::mutex mutex;
    std::function<void(const std::filesystem::path&)> observer;
};

// Never destroyed: the save writer may still be finishing its queue while statics go at exit.
WriteObserver& Observer() {
    static WriteObserver* state = new WriteObserver;
    return *state;
}

void TellObserver(const std::filesystem::path& path) {
    // The function is copied under the lock but called outside it, so an observer may call
    // ObserveWrites without deadlocking. A call already under way can therefore still finish after
    // the observer has been replaced.
    std::function<void(const std::filesystem::path&)> observer;
    {
        std::lock_guard lock(Observer().mutex);
        observer = Observer().observer;
    }
    if (observer)
        observer(path);
}

std::string Mebibytes(std::uintmax_t bytes) {
    return bytes % (1 << 20) == 0 ? fmt::format("{} MiB", bytes >> 20) : fmt::format("{} bytes", bytes);
}

// Only a regular file of a bounded size is read: a link to a device or a pipe never ends, and a
// huge file is not one of ours.
void CheckKindAndSize(const std::filesystem::path& path, const struct stat& info, std::uintmax_t maxBytes) {
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error(path.string() + ": not a regular file; refused");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        throw std::runtime_error(
            fmt::format("{}: {} bytes, more than the {} a file of ours may hold; refused", path.string(),
                        static_cast<std::uintmax_t>(info.st_size), Mebibytes(maxBytes)));
}

}  // namespace

void ObserveWrites(std::function<void(const std::filesystem::path&)> observer) {
    std::lock_guard lock(Observer().mutex);
    Observer().observer = std::move(observer);
}

void WriteAtomically(const std::filesystem::path& path, std::string_view text) {
    TellObserver(path);
    // A name of its own, so two writers of the same file never share a temporary.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Failure("cannot create", temporary);
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            auto error = Failure("cannot write", temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            throw error;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    bool flushed = ::fsync(fd) == 0;
    int flushError = errno;
    // Closed whatever the flush said, so a failing disk does not leak a descriptor per save.
    bool closed = ::close(fd) == 0;
    if (!flushed || !closed) {
        if (!flushed)
            errno = flushError;
        auto error = Failure("cannot flush", temporary);
        ::unlink(temporary.c_str());
        throw error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        auto error = Failure("cannot replace", path);
        ::unlink(temporary.c_str());
        throw error;
    }
    SyncFolder(path);
}

std::optional<std::filesystem::path> KeepBroken(const std::filesystem::path& path, int keep) {
    std::error_code ec;
    // Within one second a counter orders the copies; it always grows, so the names sort by age.
    std::string base = path.string() + std::string(kBrokenMark) + UtcStamp() + "-";
    // Numbering continues after the highest counter found for this second: with -000 and -001
    // present, next becomes 2.
    int next = 0;
    for (auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        std::string name = entry.path().string();
        if (name.rfind(base, 0) == 0)
            next = std::max(next, std::atoi(name.c_str() + base.size()) + 1);
    }
    std::filesystem::path target;
    // rename would silently replace an existing target, so taken names are skipped. symlink_status
    // does not follow links, so a dangling link counts as taken too.
    do
        target = base + fmt::format("{:03}", next++);
    while (std::filesystem::exists(std::filesystem::symlink_status(target, ec)));
    if (::rename(path.c_str(), target.c_str()) != 0)
        return std::nullopt;
    SyncFolder(target);
    // At least one copy is kept whatever the caller passes, so the file just moved aside is not
    // trimmed at once.
    TrimBrokenCopies(path, std::max(keep, 1));
    return target;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    int removed = 0;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (!it->is_regular_file(ec))
            continue;
        long owner = TemporaryOwner(it->path().filename().string());
        // Owner 0 marks a name that is not a temporary of ours. Only files actually deleted are
        // counted; a failed removal is passed over.
        if (owner > 0 && !ProcessRuns(owner) && std::filesystem::remove(it->path(), ec))
            ++removed;
    }
    return removed;
}

void CheckReadable(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw Failure("cannot open", path);
    CheckKindAndSize(path, info, maxBytes);
}

std::optional<std::string> ReadText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    struct stat named {};
    // Missing: nothing there, or a folder on the way is a file.
    if (::stat(path.c_str(), &named) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0)  // a link to nothing is a broken file, not a missing one
            return std::nullopt;
    }
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Failure("cannot open", path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        auto error = Failure("cannot read", path);
        ::close(fd);
        throw error;
    }
    try {
        CheckKindAndSize(path, info, maxBytes);
    } catch (...) {
        ::close(fd);
        throw;
    }
    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    // The file may grow while it is read: never past the cap, and what was there when it was opened.
    while (filled < text.size()) {
        ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            auto error = Failure("cannot read", path);
            ::close(fd);
            throw error;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    text.resize(filled);
    return text;
}

}  // namespace engine::files
