// What `slowstrike --analytics` and `--analytics-json` print for a known record set.
#include <gtest/gtest.h>

#include "engine/sdk/AnalyticsReport.h"

namespace {

using engine::sdk::AnalyticsRecords;
using engine::sdk::Parameter;

AnalyticsRecords Sample() {
    AnalyticsRecords records;
    // 2026-12-24 05:32:27.045 UTC
    const std::int64_t time = 1798090347045;
    // The events cover an integer, a string beside two reals, and no parameters at all. They lie
    // one second apart, so each output line can be matched to its record.
    records.events.push_back({time, "app_open", {{"arg", std::int64_t{1234}}}});
    records.events.push_back({time + 1000,
                              "zp_revenue",
                              {{"placement", std::string("say \"hi\"")}, {"revenue", 2.0}, {"r", 0.25}}});
    records.events.push_back({time + 2000, "zp_gdpr_accept", {}});
    // The property shares the first event's time, which the JSON line prints and the text report
    // leaves out.
    records.userProperties.push_back({"test_group_0", "A", time});
    return records;
}

TEST(AnalyticsReport, TextShowsTimeNameAndTypedParametersThenUserProperties) {
    // The real 2.0 keeps its fraction, so it cannot be mistaken for an integer such as 1234.
    EXPECT_EQ(engine::sdk::FormatAnalyticsText(Sample()),
              "2026-12-24T05:32:27.045Z  app_open  arg=1234\n"
              "2026-12-24T05:32:28.045Z  zp_revenue  placement=\"say \\\"hi\\\"\"  revenue=2.0  r=0.25\n"
              "2026-12-24T05:32:29.045Z  zp_gdpr_accept\n"
              "user properties (1):\n"
              "  test_group_0 = \"A\"\n");
}

TEST(AnalyticsReport, JsonLinesCarryTheSameRecords) {
    // An event without parameters still carries an empty object here, where the text report prints
    // nothing after the name.
    EXPECT_EQ(
        engine::sdk::FormatAnalyticsJsonLines(Sample()),
        R"({"time":"2026-12-24T05:32:27.045Z","event":"app_open","parameters":{"arg":1234}})"
        "\n"
        R"({"time":"2026-12-24T05:32:28.045Z","event":"zp_revenue","parameters":{"placement":"say \"hi\"","revenue":2.0,"r":0.25}})"
        "\n"
        R"({"time":"2026-12-24T05:32:29.045Z","event":"zp_gdpr_accept","parameters":{}})"
        "\n"
        R"({"time":"2026-12-24T05:32:27.045Z","userProperty":"test_group_0","value":"A"})"
        "\n");
}

TEST(AnalyticsReport, MalformedTextDoesNotStopTheReport) {
    AnalyticsRecords records;
    // The byte 0xFF cannot occur in UTF-8. The text report puts U+FFFD, the bytes EF BF BD, in its
    // place, and the JSON form must not throw over it. Time 0 is the start of 1970.
    records.events.push_back({0, "bad", {{"s", std::string("ok\xff")}}});
    EXPECT_EQ(engine::sdk::FormatAnalyticsText(records),
              "1970-01-01T00:00:00.000Z  bad  s=\"ok\xEF\xBF\xBD\"\nuser properties (0):\n");
    EXPECT_NO_THROW(engine::sdk::FormatAnalyticsJsonLines(records));
}

}  // namespace
