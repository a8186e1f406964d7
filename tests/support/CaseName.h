// Names for the cases of value-parameterised tests. ctest lists every case by its name; a name made
// of the case's own words or values reads well in `ctest -R` and is the same in every build, where
// the unnamed default would be the parameter's raw bytes, pointers included.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

// Keeps letters and digits, writes a minus before a digit as "m" and turns every other run of
// characters into one "_", the only other character a test name may hold:
// "looping wraps a negative time" -> "looping_wraps_a_negative_time", "-0.5" -> "m0_5".
inline std::string CaseNameOf(std::string_view text) {
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool minusOfNumber =
            c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!std::isalnum(c) && !minusOfNumber) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        name += minusOfNumber ? 'm' : static_cast<char>(c);
    }
    return name.empty() ? "empty" : name;
}

// Joins the parts, each written as an output stream writes it, into one case name:
// CaseName("after", 999, "ms") -> "after_999_ms".
template <typename... Parts>
std::string CaseName(const Parts&... parts) {
    std::ostringstream joined;
    ((joined << parts << ' '), ...);
    return CaseNameOf(joined.str());
}
