// The log as a test sees it: every line with its type, collected from construction to destruction.
// Fixtures inherit it, so their tests read `lines`, `Logged(type)` and `LoggedLine(text)` directly.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Log.h"

class LogCapture {
public:
    struct Line {
        std::string text;
        engine::LogType type;
    };

    LogCapture() {
        id_ =
            engine::Log::Subscribe([this](const std::string& text, const std::string&, engine::LogType type) {
                lines.push_back({text, type});
            });
    }
    ~LogCapture() {
        // Lines logged from other threads wait for the next frame; a test's last ones still count.
        engine::Log::DeliverQueued();
        engine::Log::Unsubscribe(id_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Logged(engine::LogType type) const {
        std::vector<std::string> found;
        for (const Line& line : lines)
            if (line.type == type)
                found.push_back(line.text);
        return found;
    }
    bool LoggedLine(const std::string& text) const {
        for (const Line& line : lines)
            if (line.text == text)
                return true;
        return false;
    }

    std::vector<Line> lines;

private:
    int id_ = 0;
};
