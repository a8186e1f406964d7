/*
 * Converts between whole-second times and their US text, and also reads ISO text. Parsing tries
 * the slash form first and falls back to the ISO form, and both hand their numbers to one shared
 * range check before a time is built. Text made by the formatter parses back to the same time.
 */
#include "services/ads/DateTimeText.h"

#include <cstdio>

namespace Pelto {
namespace {

std::optional<DateTime> Make(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                     std::chrono::day(day)};
    // date.ok() catches days the calendar lacks, such as 30 February; a leap second of 60 is
    // refused too.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second);
}

}  // namespace

std::string FormatGeneralDateTime(DateTime time) {
    // Flooring, unlike truncation, keeps the time of day non-negative for times before 1970.
    auto days = std::chrono::floor<std::chrono::days>(time);
    std::chrono::year_month_day date(days);
    std::chrono::hh_mm_ss clock(time - days);
    int hour = static_cast<int>(clock.hours().count());
    // Hours 0 and 12 both read 12, and 13 reads 1.
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%u/%u/%d %d:%02d:%02d %s", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()), hour12,
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                  hour < 12 ? "AM" : "PM");
    return text;
}

std::optional<DateTime> ParseDateTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    // %n adds nothing to the count, so a full match is 7; used must also reach the end of the
    // text, which rejects trailing characters.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2[APM]%n", &month, &day, &year, &hour, &minute, &second,
                    half, &used) == 7 &&
        used == static_cast<int>(text.size())) {
        std::string meridiem = half;
        if ((meridiem != "AM" && meridiem != "PM") || hour < 1 || hour > 12)
            return std::nullopt;
        // 12 AM gives 12 % 12 = 0, and 12 PM gives 0 + 12 = 12.
        hour = hour % 12 + (meridiem == "PM" ? 12 : 0);
        return Make(year, month, day, hour, minute, second);
    }
    used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &used) == 6) {
        // A fraction or an offset such as +09:00 is left in rest and yields none.
        std::string rest = text.substr(used);
        if (rest.empty() || rest == "Z")
            return Make(year, month, day, hour, minute, second);
    }
    return std::nullopt;
}

}  // namespace Pelto
