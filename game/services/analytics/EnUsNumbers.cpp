/*
 * Turns en-US number text into values, matching digits, signs and separators as fixed characters.
 * Both parsers trim white space and split off one sign, then check the syntax themselves before
 * engine::FromChars does the conversion. The float path first rewrites the text without group
 * separators. Failure at any stage gives an empty optional, so a caller can tell it from a real
 * zero.
 */
#include "services/analytics/EnUsNumbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "engine/runtime/FromChars.h"

namespace Pelto {
namespace {

// The range '\t' to '\r' also covers line feed, vertical tab and form feed.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The four-iterator std::equal returns false for different lengths, so "Inf" does not match
// "Infinity". The casts matter because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The sign, then what follows it; `negative` tells which sign it was.
std::string_view WithoutSign(std::string_view text, bool& negative) {
    negative = !text.empty() && text.front() == '-';
    // At most one sign goes: "--5" leaves "-5", which both parsers then reject.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return text;
}

// Rewrites an en-US float as from_chars reads it (no group separators), or nothing.
std::optional<std::string> PlainFloat(std::string_view text, bool negative) {
    // Only a minus is put back, since from_chars takes no leading plus.
    std::string plain = negative ? "-" : "";
    size_t i = 0;
    bool digits = false;
    // Commas are skipped once a digit has been seen, without checking group sizes: "1,234.5"
    // becomes "1234.5" and "1,2" becomes "12", while ",5" is rejected.
    for (; i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && digits)); ++i) {
        if (text[i] != ',') {
            plain += text[i];
            digits = true;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += text[i++];
        for (; i < text.size() && IsDigit(text[i]); ++i, digits = true)
            plain += text[i];
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass but "." does not.
    if (!digits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        size_t exponentStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            plain += text[i];
        // An exponent needs a digit of its own: "1e" and "1e+" are rejected.
        if (i == exponentStart)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return plain;
}

}  // namespace

std::optional<std::int64_t> ParseEnUsInt64(std::string_view text) {
    bool negative = false;
    std::string_view digits = WithoutSign(Trimmed(text), negative);
    // Unlike the float form, no comma is accepted here.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    // Parsed with the sign, so the most negative value fits.
    std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    auto [end, error] =
        engine::FromChars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseEnUsFloat(std::string_view text) {
    bool negative = false;
    std::string_view body = WithoutSign(Trimmed(text), negative);
    // Compared with its sign still on, so "-NaN" does not match here and fails later for lack of
    // digits.
    if (EqualsIgnoringCase(Trimmed(text), "NaN"))
        return std::numeric_limits<float>::quiet_NaN();
    if (EqualsIgnoringCase(body, "Infinity"))
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    auto plain = PlainFloat(body, negative);
    if (!plain)
        return std::nullopt;
    float value = 0.0f;
    auto [end, error] = engine::FromChars(plain->data(), plain->data() + plain->size(), value);
    if (error != std::errc() || end != plain->data() + plain->size())
        return std::nullopt;
    return value;
}

}  // namespace Pelto
