#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Pelto {

// Date-times in the "en-US" culture's general format, "M/d/yyyy h:mm:ss AM" (for example
// "12/24/2026 6:05:09 PM"), whatever the process locale. The text carries no zone: the caller
// decides that it is UTC.
std::string FormatEnUsGeneralDateTime(std::chrono::system_clock::time_point time);
// Nothing when the text is not such a date-time or names no real day or time.
std::optional<std::chrono::system_clock::time_point> ParseEnUsGeneralDateTime(std::string_view text);

}  // namespace Pelto
