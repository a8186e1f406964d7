#pragma once

#include <filesystem>
#include <string>

#include "engine/sdk/AnalyticsRecords.h"

namespace engine::sdk {

// Reads what an analytics database holds, without changing it. Throws std::runtime_error naming
// the file when it is missing or is not an analytics database.
AnalyticsRecords ReadAnalyticsDatabase(const std::filesystem::path& path);

// One line per event: UTC time, name, parameters (strings quoted, doubles with a decimal point);
// then the user properties, one "key = value" line each.
std::string FormatAnalyticsText(const AnalyticsRecords& records);
// The same as JSON lines for other tools: {"time","event","parameters"} objects, then
// {"time","userProperty","value"} objects.
std::string FormatAnalyticsJsonLines(const AnalyticsRecords& records);

}  // namespace engine::sdk
