// The system service's exception reports: every exception in the log becomes one analytics event.
#include <fmt/format.h>

#include "services/analytics/FirebaseWrapper.h"
#include "services/analytics/Param.h"
#include "services/system/SystemService.h"

namespace Pelto::HyperCasual {
namespace {

constexpr std::size_t kMaxTraceParts = 8;
constexpr const char* kAnalyticsName = "Firebase";

// The trace's non-empty lines, at most eight; with more, the eighth holds the rest of the trace.
std::vector<std::string> SplitTrace(const std::string& trace) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < trace.size()) {
        if (trace[at] == '\n') {
            ++at;
            continue;
        }
        if (parts.size() + 1 == kMaxTraceParts) {
            parts.push_back(trace.substr(at));
            break;
        }
        std::size_t end = trace.find('\n', at);
        if (end == std::string::npos)
            end = trace.size();
        parts.push_back(trace.substr(at, end - at));
        at = end;
    }
    return parts;
}

}  // namespace

void SystemService::OnLogReceived(const std::string& logString, const std::string& stackTrace,
                                  engine::LogType type) {
    if (type == engine::LogType::Exception)
        OnException(logString, stackTrace);
}

// The echo is logged as an error, not an exception, so it is not reported again.
void SystemService::OnException(const std::string& logString, const std::string& stackTrace) {
    std::vector<std::string> parts = SplitTrace(stackTrace);
    std::vector<Pelto::FirebaseWrapper::Param> parameters;
    parameters.emplace_back("message", logString);
    std::string summary = fmt::format("Send Error to {}: {}\n", kAnalyticsName, logString);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name = "trace" + std::to_string(i + 1);
        summary += fmt::format("\t{}: {}\n", name, parts[i]);
        parameters.emplace_back(name, parts[i]);
    }
    Log::Error("【Exception】\n" + summary + "\n" + stackTrace);
    if (firebase)
        firebase->AddEvent("zp_exception", std::move(parameters));
}

}  // namespace Pelto::HyperCasual
