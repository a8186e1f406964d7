/*
 * Bounds JSON in both directions: how deep incoming text may nest, and how long a value quoted in
 * a message may grow. Parsing first scans the raw text in a flat loop, so text that is too deep
 * throws a parse_error before a value is built. Excerpts walk a parsed value recursively, stop
 * once past the limit, and are then cut to size.
 */
#include "engine/runtime/JsonLimits.h"

namespace engine {
namespace {

// The byte at which nesting first passes `maxDepth`, or npos.
std::size_t FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" passes the limit at index 2, which is returned; "[[]]" never
            // does.
            if (++depth > maxDepth)
                return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets leave the depth at 0; malformed text is left for the parser
            // to report.
            --depth;
        }
    }
    return std::string_view::npos;
}

constexpr int kExcerptDepth = 3;
constexpr std::string_view kEllipsis = "...";

template <typename J>
void AppendExcerpt(const J& value, std::string& out, std::size_t limit, int depth) {
    // Stopping early can leave brackets open, but only when the text is already over the limit, so
    // Shorten then cuts it and marks the cut.
    if (out.size() > limit)
        return;
    if (!value.is_structured()) {
        // Invalid UTF-8 is replaced, since dump would throw on it by default.
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    bool object = value.is_object();
    out += object ? '{' : '[';
    // Bounds the recursion: [[[[1]]]] becomes [[[[...]]]], while an empty container at that depth
    // still prints as [].
    if (!value.empty() && depth >= kExcerptDepth) {
        out += kEllipsis;
    } else {
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() > limit)
                return;
            if (!first)
                out += ", ";
            first = false;
            if (object)
                out += J(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ": ";
            AppendExcerpt(*it, out, limit, depth + 1);
        }
    }
    out += object ? '}' : ']';
}

// Cuts at a character boundary, so that a cut never leaves half a UTF-8 sequence in a log line.
void Shorten(std::string& text, std::size_t limit) {
    if (text.size() <= limit)
        return;
    std::size_t cut = limit;
    // Steps back over continuation bytes: "aé" is 3 bytes, so a limit of 2 moves the cut to 1 and
    // gives "a...". The ellipsis comes on top of the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    text += kEllipsis;
}

template <typename J>
std::string Excerpt(const J& value, std::size_t limit) {
    std::string out;
    AppendExcerpt(value, out, limit, 0);
    Shorten(out, limit);
    return out;
}

}  // namespace

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    return FirstTooDeep(text, maxDepth) == std::string_view::npos;
}

void CheckJsonDepth(std::string_view text, int maxDepth) {
    std::size_t at = FirstTooDeep(text, maxDepth);
    // The index counts from 0 and the reported position from 1.
    if (at != std::string_view::npos)
        throw nlohmann::json::parse_error::create(
            101, at + 1, "arrays and objects nested deeper than " + std::to_string(maxDepth) + " levels",
            nullptr);
}

nlohmann::json ParseJson(std::string_view text) {
    CheckJsonDepth(text);
    return nlohmann::json::parse(text);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
    CheckJsonDepth(text);
    return nlohmann::ordered_json::parse(text);
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t limit) {
    return Excerpt(value, limit);
}

std::string JsonExcerpt(const nlohmann::ordered_json& value, std::size_t limit) {
    return Excerpt(value, limit);
}

}  // namespace engine
