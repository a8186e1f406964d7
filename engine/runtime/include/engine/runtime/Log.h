#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The engine's log. Lines go to stderr; subscribers of the message event receive every line
// (text, stack trace, type) on the main thread. Lines logged from other threads are queued and
// delivered by DeliverQueued(), which the frame loop calls once per frame.
class Log {
public:
    using Handler =
        std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs an exception with the stack trace of the place where it is logged.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);

    template <typename... Args>
    static void Format(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }

    // Returns an id for Unsubscribe.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    static void DeliverQueued();
    // Keeps lines off stderr (tests that expect errors); subscribers still get them.
    static void SetEcho(bool echo);

    static std::string CurrentStackTrace();

private:
    static void Write(std::string message, std::string stackTrace, LogType type);
};

}  // namespace engine
