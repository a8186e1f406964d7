#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace contentgen {

// Keys keep the order they were written in, so a generated file reads like a hand-written one.
using Json = nlohmann::ordered_json;

// Numbers rounded to four decimals: enough for centimetre-scale content, and the same text on every
// run, which is what lets a test compare regenerated files byte for byte.
double Round(double value);

// The file text: short values on one line, long lists wrapped, two-space indents, a final newline.
std::string JsonText(const Json& json);

}  // namespace contentgen
