#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Pelto {

// Date-times as the "en-US" culture writes them in its general form, "M/d/yyyy h:mm:ss AM",
// which is how the first-open time is kept. Parsing also takes the ISO 8601 form
// "yyyy-MM-ddTHH:mm:ss" (with an optional "Z"), and gives none for anything else or for a date
// that does not exist. The time is taken as it stands (no time zone is applied).
using DateTime = std::chrono::sys_seconds;

std::string FormatGeneralDateTime(DateTime time);
std::optional<DateTime> ParseDateTime(const std::string& text);

}  // namespace Pelto
