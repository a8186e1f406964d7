#include "curves/CurveLog.h"

#include <cstdio>
#include <utility>

namespace {

void WriteToStandardError(CurveLog::Kind kind, const std::string& text) {
    std::fprintf(stderr, "%s%s\n", kind == CurveLog::Kind::Exception ? "Exception: " : "", text.c_str());
}

CurveLog::Sink& CurrentSink() {
    static CurveLog::Sink sink = WriteToStandardError;
    return sink;
}

}  // namespace

void CurveLog::SetSink(Sink sink) {
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStandardError);
}

void CurveLog::Message(const std::string& text) {
    CurrentSink()(Kind::Message, text);
}

void CurveLog::Exception(const std::exception& error) {
    CurrentSink()(Kind::Exception, error.what());
}
