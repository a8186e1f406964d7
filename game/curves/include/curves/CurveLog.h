#pragma once

#include <exception>
#include <functional>
#include <string>

// Where the curve library's diagnostic dumps and swallowed errors go: the engine's log, unless a
// sink is set (tests collect the lines this way).
class CurveLog {
public:
    enum class Kind { Message, Exception };
    using Sink = std::function<void(Kind kind, const std::string& text)>;

    // An empty sink restores the default, the engine's log.
    static void SetSink(Sink sink);
    static void Message(const std::string& text);
    static void Exception(const std::exception& error);
};
