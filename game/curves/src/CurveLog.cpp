#include "curves/CurveLog.h"

#include <utility>

#include "engine/runtime/Log.h"

namespace {

// Empty means the engine's log, so dumps and swallowed errors reach its subscribers (and the
// exception reporting) without anyone having to plug the library in.
CurveLog::Sink& CurrentSink() {
    static CurveLog::Sink sink;
    return sink;
}

}  // namespace

void CurveLog::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void CurveLog::Message(const std::string& text) {
    if (CurrentSink())
        CurrentSink()(Kind::Message, text);
    else
        engine::Log::Info(text);
}

void CurveLog::Exception(const std::exception& error) {
    if (CurrentSink())
        CurrentSink()(Kind::Exception, error.what());
    else
        engine::Log::Exception(error);
}
