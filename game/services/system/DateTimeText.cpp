/*
 * Writes and reads date-times as fixed en-US text without using a locale. The writer splits a time
 * point into calendar day and time of day; the reader eats the text from the front, one number or
 * separator at a time, and gives up at the first mismatch. Fractions of a second are dropped in
 * writing, so a round trip returns the whole second.
 */
#include "services/system/DateTimeText.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/runtime/FromChars.h"

namespace Pelto {
namespace {

using namespace std::chrono;

// Reads 1 to maxDigits digits at the front of text and drops them.
std::optional<int> TakeNumber(std::string_view& text, int maxDigits) {
    // The first character must be a digit, so a sign or a space is refused before the conversion.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int value = 0;
    // Capping the range leaves surplus digits in the text: a year of 20261 is read as 2026, and
    // the leftover 1 then fails the separator check.
    auto end = text.data() + std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxDigits));
    auto [stop, error] = engine::FromChars(text.data(), end, value);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return value;
}

// Leaves text untouched on a mismatch, so the caller can try another word, as the parser does with
// PM and AM.
bool Take(std::string_view& text, std::string_view expected) {
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

}  // namespace

std::string FormatEnUsGeneralDateTime(system_clock::time_point time) {
    // floor rounds towards the past, so the time of day is never negative: one second before 1970
    // becomes 23:59:59 on 12/31/1969.
    auto day = floor<days>(time);
    year_month_day date(day);
    hh_mm_ss clock(floor<seconds>(time - day));
    int hour = static_cast<int>(clock.hours().count());
    // Hours 0 and 12 both show as 12, and 18 shows as 6.
    int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), twelve,
                       clock.minutes().count(), clock.seconds().count(), hour < 12 ? "AM" : "PM");
}

std::optional<system_clock::time_point> ParseEnUsGeneralDateTime(std::string_view text) {
    auto month = TakeNumber(text, 2);
    if (!month || !Take(text, "/"))
        return std::nullopt;
    auto day = TakeNumber(text, 2);
    if (!day || !Take(text, "/"))
        return std::nullopt;
    auto year = TakeNumber(text, 4);
    if (!year || !Take(text, " "))
        return std::nullopt;
    auto hour = TakeNumber(text, 2);
    if (!hour || !Take(text, ":"))
        return std::nullopt;
    auto minute = TakeNumber(text, 2);
    if (!minute || !Take(text, ":"))
        return std::nullopt;
    auto second = TakeNumber(text, 2);
    if (!second || !Take(text, " "))
        return std::nullopt;
    bool pm = false;
    if (Take(text, "PM"))
        pm = true;
    else if (!Take(text, "AM"))
        return std::nullopt;
    // Leftover text is an error. Month and day are not checked here; date.ok() below does that and
    // also refuses days such as 2/30.
    if (!text.empty() || *hour < 1 || *hour > 12 || *minute > 59 || *second > 59 || *year < 1)
        return std::nullopt;
    year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                        std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok())
        return std::nullopt;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
    // and 6 PM gives 18.
    int hour24 = *hour % 12 + (pm ? 12 : 0);
    return sys_days(date) + hours(hour24) + minutes(*minute) + seconds(*second);
}

}  // namespace Pelto
