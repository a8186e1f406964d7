/*
 * Lays out a JSON value as indented text, keeping short values on one line. Write builds the
 * one-line form with Compact and uses it if it fits; otherwise WriteArray or WriteObject opens the
 * value over several lines and hands nested values back to Write, two spaces deeper.
 * Floating-point numbers pass through Round on the way out, while integers and strings are printed
 * by the JSON library.
 */
#include "contentgen/JsonText.h"

#include <cmath>
#include <cstdio>

namespace contentgen {
namespace {

constexpr size_t kInlineWidth = 120;
constexpr size_t kNumbersPerLine = 12;

// A whole value loses its decimal point, so 30.0 becomes 30. A fraction is printed with four
// decimals and then trimmed: 0.05 gives 0.0500, then 0.05.
std::string NumberText(double value) {
    double rounded = Round(value);
    if (rounded == std::floor(rounded) && std::abs(rounded) < 1e9)
        return std::to_string(static_cast<long long>(rounded));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    return text;
}

std::string ScalarText(const Json& json) {
    if (json.is_number_float())
        return NumberText(json.get<double>());
    return json.dump();
}

std::string Compact(const Json& json) {
    if (json.is_array()) {
        std::string text = "[";
        for (size_t i = 0; i < json.size(); ++i)
            text += (i ? ", " : "") + Compact(json[i]);
        return text + "]";
    }
    if (json.is_object()) {
        std::string text = "{";
        bool first = true;
        for (auto& [key, value] : json.items()) {
            text += (first ? "" : ", ") + Json(key).dump() + ": " + Compact(value);
            first = false;
        }
        return text + "}";
    }
    return ScalarText(json);
}

bool AllScalars(const Json& array) {
    for (const Json& item : array)
        if (item.is_structured())
            return false;
    return true;
}

void Write(const Json& json, const std::string& indent, std::string& out);

void WriteArray(const Json& json, const std::string& indent, std::string& out) {
    std::string inner = indent + "  ";
    out += "[\n";
    if (AllScalars(json)) {
        for (size_t i = 0; i < json.size(); ++i) {
            // Scalars are packed twelve to a line, so 25 numbers fill lines of 12, 12 and 1.
            bool lineStart = i % kNumbersPerLine == 0;
            out += lineStart ? inner : " ";
            out += ScalarText(json[i]);
            if (i + 1 < json.size())
                out += ",";
            if (i + 1 == json.size() || (i + 1) % kNumbersPerLine == 0)
                out += "\n";
        }
    } else {
        for (size_t i = 0; i < json.size(); ++i) {
            out += inner;
            Write(json[i], inner, out);
            out += i + 1 < json.size() ? ",\n" : "\n";
        }
    }
    out += indent + "]";
}

void WriteObject(const Json& json, const std::string& indent, std::string& out) {
    std::string inner = indent + "  ";
    out += "{\n";
    size_t i = 0;
    for (auto& [key, value] : json.items()) {
        out += inner + Json(key).dump() + ": ";
        Write(value, inner, out);
        out += ++i < json.size() ? ",\n" : "\n";
    }
    out += indent + "}";
}

void Write(const Json& json, const std::string& indent, std::string& out) {
    std::string compact = Compact(json);
    // Scalars and empty containers stay inline at any width. The width counts the indent and the
    // value, not the key before it or the comma after it.
    if (!json.is_structured() || json.empty() || indent.size() + compact.size() <= kInlineWidth) {
        out += compact;
        return;
    }
    if (json.is_array())
        WriteArray(json, indent, out);
    else
        WriteObject(json, indent, out);
}

}  // namespace

// Removes the noise of a float widened to double: 0.1f arrives as about 0.1000000015 and leaves as
// 0.1.
double Round(double value) {
    double rounded = std::round(value * 1e4) / 1e4;
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

std::string JsonText(const Json& json) {
    std::string out;
    // A top-level object is opened over lines even when it would fit on one.
    if (json.is_object())
        WriteObject(json, "", out);
    else
        Write(json, "", out);
    return out + "\n";
}

}  // namespace contentgen
