#pragma once

#include <string>
#include <vector>

#include "curves/CurveLog.h"

// Collects what the curve library logs for the lifetime of the object.
class LogCapture {
public:
    struct Entry {
        CurveLog::Kind kind;
        std::string text;
    };

    LogCapture() {
        CurveLog::SetSink([this](CurveLog::Kind kind, const std::string& text) {
            entries.push_back({kind, text});
        });
    }
    ~LogCapture() { CurveLog::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> entries;
};
