/*
 * Turns log calls into entries, echoes them to stderr and hands them to the subscribed handlers.
 * Write is the single path: on the recorded main thread it delivers at once, on other threads it
 * queues the entry until DeliverQueued runs. The handler table and the queue share one mutex,
 * which is released before handlers are called.
 */
#include "engine/runtime/Log.h"

#include <cxxabi.h>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#endif

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string message;
    std::string stackTrace;
    LogType type;
};

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Handler> handlers;
    int nextId = 1;
    std::vector<Entry> queued;
    bool echo = true;
    // Set when State() is first called, so the first use of Log must come from the thread on which
    // handlers are to run.
    std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error: ";
        case LogType::Assert:
            return "Assert: ";
        case LogType::Warning:
            return "Warning: ";
        case LogType::Exception:
            return "Exception: ";
        case LogType::Log:
            break;
    }
    return "";
}

// Falls back to the raw name when demangling fails. __cxa_demangle allocates with malloc, hence
// std::free; the returned string is built before that buffer is released.
std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : name;
}

void Deliver(const Entry& entry) {
    std::map<int, Log::Handler> handlers;
    {
        // The handlers are copied so that they run unlocked: one that subscribes or unsubscribes
        // would otherwise lock the same mutex twice. A handler removed during delivery still gets
        // this entry.
        std::lock_guard lock(State().mutex);
        handlers = State().handlers;
    }
    for (auto& [id, handler] : handlers)
        handler(entry.message, entry.stackTrace, entry.type);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(std::string(message), {}, LogType::Log);
}
void Log::Warning(std::string_view message) {
    Write(std::string(message), {}, LogType::Warning);
}
void Log::Error(std::string_view message) {
    Write(std::string(message), CurrentStackTrace(), LogType::Error);
}

void Log::Exception(const std::exception& error) {
    // typeid on a reference gives the thrown object's own type, so a std::runtime_error("disk
    // full") reads "std::runtime_error: disk full".
    std::string text = Demangle(typeid(error).name()) + ": " + error.what();
    Write(std::move(text), CurrentStackTrace(), LogType::Exception);
}

void Log::Exception(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Write("unknown exception", CurrentStackTrace(), LogType::Exception);
    }
}

int Log::Subscribe(Handler handler) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().handlers[id] = std::move(handler);
    return id;
}

void Log::Unsubscribe(int id) {
    std::lock_guard lock(State().mutex);
    State().handlers.erase(id);
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

void Log::DeliverQueued() {
    std::vector<Entry> entries;
    {
        std::lock_guard lock(State().mutex);
        // The swap empties the queue under the lock; entries other threads add during delivery
        // wait for the next call.
        entries.swap(State().queued);
    }
    for (const Entry& entry : entries)
        Deliver(entry);
}

std::string Log::CurrentStackTrace() {
#if !__has_include(<execinfo.h>)
    return {};  // the browser build: the browser's console shows its own trace
#else
    void* frames[32];
    int count = backtrace(frames, 32);
    // backtrace_symbols returns one block, so a single free releases the array and its strings. On
    // null the loop is skipped and the trace stays empty.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    std::string trace;
    // Skip this function and the log call itself.
    for (int i = 2; symbols && i < count; ++i) {
        trace += symbols.get()[i];
        trace += '\n';
    }
    return trace;
#endif
}

void Log::Write(std::string message, std::string stackTrace, LogType type) {
    LogState& state = State();
    if (state.echo) {
        // Must come before the entry is built, which moves the message away.
        std::fprintf(stderr, "%s%s\n", Prefix(type), message.c_str());
        std::fflush(stderr);
    }
    Entry entry{std::move(message), std::move(stackTrace), type};
    if (std::this_thread::get_id() == state.mainThread) {
        Deliver(entry);
    } else {
        std::lock_guard lock(state.mutex);
        state.queued.push_back(std::move(entry));
    }
}

}  // namespace engine
