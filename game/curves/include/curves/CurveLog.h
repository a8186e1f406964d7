#pragma once

#include <exception>
#include <functional>
#include <string>

// Where the curve library's diagnostic dumps and swallowed errors go. The library sits below the
// engine's runtime, so it owns this small seam; whoever owns the engine log plugs it in at start-up.
class CurveLog {
public:
    enum class Kind { Message, Exception };
    using Sink = std::function<void(Kind kind, const std::string& text)>;

    // An empty sink restores the default, which writes to standard error.
    static void SetSink(Sink sink);
    static void Message(const std::string& text);
    static void Exception(const std::exception& error);
};
