#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// from_chars for a floating-point type by strtof/strtod/strtold on a copy of the text, held to
// from_chars' own rules: no leading space or '+', no hexadecimal, the locale ignored (the C locale
// is the only one this game sets). The browser build's C++ library (libc++ of clang 14) lacks the
// floating-point from_chars; this is what FromChars uses there.
template <typename T>
std::from_chars_result FloatFromCharsByStrtod(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' || *digits == '\t' || *digits == '\n' ||
        *digits == '\r' || *digits == '\f' || *digits == '\v')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x1p3" is 0 followed by other text to from_chars.
    if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        text.resize(static_cast<std::size_t>(digits - first) + 1);
    char* end = nullptr;
    errno = 0;
    T parsed{};
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else if constexpr (std::is_same_v<T, double>)
        parsed = std::strtod(text.c_str(), &end);
    else
        parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// std::from_chars for integers and floating-point numbers alike, on every C++ library the game
// is built with.
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION)
    if constexpr (std::is_floating_point_v<T>)
        return FloatFromCharsByStrtod(first, last, value);
    else
        return std::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
