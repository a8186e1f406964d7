/*
 * Formats numbers as text with fixed decimals or in a short general form, always with a point as
 * separator. A value is first cut to the digits its type can carry, 7 for float and 15 for double,
 * and held as a Decimal. Any rounding to decimals then works on those digits rather than on the
 * binary value, so halves go away from zero.
 */
#include "curves/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// A value as significant decimal digits d1 d2 ... with the point after `pointPosition` digits.
struct Decimal {
    // 1234.5 is stored as digits 12345 with pointPosition 4, and 0.05 as digit 5 with
    // pointPosition -1.
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int pointPosition = 0;
};

// Rounds a digit string to `keep` digits, halves away from zero; returns true on a carry out.
bool RoundDigits(std::string& digits, int keep) {
    // The cut lies left of the first digit's own place, so the value is below a tenth of the last
    // kept unit and rounds to nothing.
    if (keep < 0) {
        digits.clear();
        return false;
    }
    if (static_cast<int>(digits.size()) <= keep)
        return false;
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (!up)
        return false;
    for (int i = keep - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    // Only nines were kept, or no digits at all: 999 cut to 2 becomes 100, one digit longer than
    // asked. The caller must move the point one place right.
    digits.insert(digits.begin(), '1');
    return true;
}

// The exact binary value has a terminating expansion; 40 extra digits are far more than any
// float or double needs to tell a true half from its neighbours.
Decimal ToDecimal(double value, int significantDigits) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits + 40, std::fabs(value));
    std::string text(buffer);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    // Joins the digit before the point with those after it. Taking the absolute value first
    // ensures that the text starts with a digit, not a sign.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    if (RoundDigits(digits, significantDigits))
        ++exponent;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Zero loses its sign here, so a negative zero prints as 0.
    if (digits.empty())
        return {false, "", 0};
    d.digits = digits;
    d.pointPosition = exponent + 1;
    return d;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// 0.125 with 2 decimals keeps two digits, rounds 125 up to 13 and is padded to 0.13. 9.99 with 1
// decimal carries to 100, and the moved point gives 10.0.
std::string FixedFromDecimal(Decimal d, int decimals) {
    std::string& digits = d.digits;
    if (RoundDigits(digits, d.pointPosition + decimals))
        ++d.pointPosition;
    // Tested after rounding, so -0.001 with 2 decimals prints 0.00 without a minus.
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    // Pad so that every integer and fraction position has a digit.
    if (d.pointPosition <= 0) {
        digits.insert(0, static_cast<size_t>(1 - d.pointPosition), '0');
        d.pointPosition = 1;
    }
    size_t wanted = static_cast<size_t>(d.pointPosition + decimals);
    if (digits.size() < wanted)
        digits.append(wanted - digits.size(), '0');
    std::string text = (d.negative && !zero) ? "-" : "";
    text += digits.substr(0, d.pointPosition);
    if (decimals > 0)
        text += "." + digits.substr(d.pointPosition, decimals);
    return text;
}

std::string FixedText(double value, int decimals, int significantDigits) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return FixedFromDecimal(ToDecimal(value, significantDigits), decimals);
}

std::string ExponentText(int exponent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return buffer;
}

}  // namespace

std::string NumberText::Fixed(float value, int decimals) {
    return FixedText(value, decimals, kFloatDigits);
}

std::string NumberText::Fixed(double value, int decimals) {
    return FixedText(value, decimals, kDoubleDigits);
}

// Plain notation covers exponents -4 to 6, the rest use an exponent: 0.0001 stays as it is,
// 0.00001 becomes 1E-05 and 12345678 becomes 1.234568E+07.
std::string NumberText::General(float value) {
    if (!std::isfinite(value))
        return NonFiniteText(value);
    Decimal d = ToDecimal(value, kFloatDigits);
    if (d.digits.empty())
        return "0";
    std::string sign = d.negative ? "-" : "";
    int exponent = d.pointPosition - 1;
    if (exponent > -5 && exponent < kFloatDigits) {
        // Asks for just as many decimals as there are digits after the point, so nothing is
        // rounded again. For 1200 the difference is negative and becomes 0.
        int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.pointPosition);
        return FixedFromDecimal(d, decimals);
    }
    std::string mantissa = d.digits.substr(0, 1);
    if (d.digits.size() > 1)
        mantissa += "." + d.digits.substr(1);
    return sign + mantissa + ExponentText(exponent);
}

std::string NumberText::Fixed(engine::Vector3 value, int decimals) {
    return "(" + Fixed(value.x, decimals) + ", " + Fixed(value.y, decimals) + ", " +
           Fixed(value.z, decimals) + ")";
}
