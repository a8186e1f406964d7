#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Pelto {

// Numbers as the "en-US" culture writes them, whatever the process locale. Integers: optional
// white space around, an optional leading "+" or "-", decimal digits. Floats also take a decimal
// point, thousands separators (",") in the integer part, an exponent, "NaN" and "Infinity".
// Nothing when the text is not such a number or does not fit.
std::optional<std::int64_t> ParseEnUsInt64(std::string_view text);
std::optional<float> ParseEnUsFloat(std::string_view text);

}  // namespace Pelto
