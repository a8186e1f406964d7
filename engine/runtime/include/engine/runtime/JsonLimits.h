#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// No file of ours nests deeper than a few dozen levels. Anything deeper is refused before it is
// parsed: code that walks a value recursively (printing it, copying it, reading its fields) would
// run out of stack on a value nested a hundred thousand times.
constexpr int kMaxJsonDepth = 256;

// True when no array or object in `text` nests deeper than kMaxJsonDepth. Looks at brackets
// outside strings only; says nothing about whether the rest is valid JSON.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// Throws nlohmann::json::parse_error (id 101, at the byte where the limit is passed) for text nested
// deeper than kMaxJsonDepth, so callers treat it as the broken JSON it is.
void CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// nlohmann::json::parse after CheckJsonDepth: every reader of our files parses through here.
nlohmann::json ParseJson(std::string_view text);
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// A short, one-line rendering of `value` for an error message: at most about `limit` bytes, never
// the whole of a large or deep value, and never recursing more than a few levels.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t limit = 60);
std::string JsonExcerpt(const nlohmann::ordered_json& value, std::size_t limit = 60);

}  // namespace engine
