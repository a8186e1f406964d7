/*
 * Reads a recorded analytics database and renders it for people or for tools.
 * ReadAnalyticsDatabase opens the file read-only and returns its records; the two formatters work
 * on those records alone and need no database. Both list the events first, in the order given,
 * then the user properties. The text form shows parameters inline, while the other writes one JSON
 * object per line.
 */
#include "engine/sdk/AnalyticsReport.h"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "AnalyticsSchema.h"

namespace engine::sdk {
namespace {

std::string UtcTime(std::int64_t timeMs) {
    std::time_t seconds = static_cast<std::time_t>(timeMs / 1000);
    int millis = static_cast<int>(timeMs % 1000);
    // Division rounds towards zero, so times before 1970 need a borrowed second: -1 ms gives 0 s
    // and -1 ms, corrected to -1 s and 999 ms, which prints as 23:59:59.999.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    // Fills the local struct, where gmtime would use a buffer shared between threads.
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

// JSON escaping for text; malformed UTF-8 shows as U+FFFD instead of stopping the report.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ValueText(const ParameterValue& value) {
    if (auto integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (auto real = std::get_if<double>(&value)) {
        // A double always shows as one, so 3.0 is not read as the integer 3.
        std::string text = fmt::format("{}", *real);
        // The letters cover forms that need no suffix: 1e+20 has an e, and inf and nan have an n.
        if (text.find_first_of(".eEn") == std::string::npos)
            text += ".0";
        return text;
    }
    return Quoted(std::get<std::string>(value));
}

}  // namespace

AnalyticsRecords ReadAnalyticsDatabase(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is also reported
    // as no database.
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error("no analytics database at " + path.string());
    try {
        SqliteDatabase db(path.string(), SqliteDatabase::Mode::ReadOnly);
        // The exception thrown here is caught below and gains the path in its message.
        if (!HasAnalyticsSchema(db))
            throw std::runtime_error("it holds no analytics tables");
        return ReadAnalyticsRecords(db);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot read the analytics database " + path.string() + ": " + error.what());
    }
}

// Strings are quoted but numbers are not, so level=3 is an integer, level=3.0 a double and
// level="3" text. Event names, parameter names and property keys appear as they are.
std::string FormatAnalyticsText(const AnalyticsRecords& records) {
    std::string text;
    for (const RecordedEvent& event : records.events) {
        text += UtcTime(event.timeMs) + "  " + event.name;
        for (const Parameter& parameter : event.parameters)
            text += "  " + parameter.name + "=" + ValueText(parameter.value);
        text += '\n';
    }
    text += fmt::format("user properties ({}):\n", records.userProperties.size());
    for (const RecordedUserProperty& property : records.userProperties)
        text += "  " + property.key + " = " + Quoted(property.value) + '\n';
    return text;
}

std::string FormatAnalyticsJsonLines(const AnalyticsRecords& records) {
    std::string text;
    auto line = [&](const nlohmann::ordered_json& json) {
        // With indent -1 the dump has no line breaks, and those inside strings are escaped, so a
        // record always stays on one line.
        text += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    };
    for (const RecordedEvent& event : records.events) {
        // Starts as an object so that an event without parameters shows {} and not null.
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        for (const Parameter& parameter : event.parameters)
            std::visit([&](const auto& v) { parameters[parameter.name] = v; }, parameter.value);
        line({{"time", UtcTime(event.timeMs)}, {"event", event.name}, {"parameters", parameters}});
    }
    for (const RecordedUserProperty& property : records.userProperties)
        line({{"time", UtcTime(property.timeMs)}, {"userProperty", property.key}, {"value", property.value}});
    return text;
}

}  // namespace engine::sdk
