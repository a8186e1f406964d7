// Exception reports: every exception in the log becomes one "zp_exception" event with the
// message and the first lines of its trace, and an error line that is not reported again.
#include <stdexcept>

#include "SystemFixture.h"

namespace {

using engine::sdk::Parameter;

class ExceptionReportTest : public SystemTest {
protected:
    // The reports stored so far, once analytics has started.
    std::vector<engine::sdk::RecordedEvent> Reports() {
        RunFrames(1);
        std::vector<engine::sdk::RecordedEvent> reports;
        for (const auto& event : Recorded().events)
            if (event.name == "zp_exception")
                reports.push_back(event);
        return reports;
    }
    static std::string Lines(int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i)
            text += "at frame" + std::to_string(i) + "\n";
        return text;
    }
};

TEST_F(ExceptionReportTest, ALongTraceFillsTraceOneToEightWithTheRestInTheEighth) {
    SystemService* service = StartService();
    RunFrames(1);
    std::string trace = "\n" + Lines(1, 3) + "\n\n" + Lines(4, 12);  // 12 lines and empty ones
    service->OnLogReceived("Boom: it broke", trace, engine::LogType::Exception);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    std::vector<Parameter> expected{{"message", std::string("Boom: it broke")}};
    for (int i = 1; i <= 7; ++i)
        expected.emplace_back("trace" + std::to_string(i), "at frame" + std::to_string(i));
    expected.emplace_back("trace8", Lines(8, 12));
    EXPECT_EQ(reports[0].parameters, expected);

    std::string summary = "Send Error to Firebase: Boom: it broke\n";
    for (int i = 1; i <= 7; ++i)
        summary += "\ttrace" + std::to_string(i) + ": at frame" + std::to_string(i) + "\n";
    summary += "\ttrace8: " + Lines(8, 12) + "\n";
    EXPECT_EQ(Logged(engine::LogType::Error),
              (std::vector<std::string>{"【Exception】\n" + summary + "\n" + trace}));
}

TEST_F(ExceptionReportTest, AnEmptyTraceSendsOnlyTheMessageAndALongMessageIsCutInTheEventOnly) {
    SystemService* service = StartService();
    RunFrames(1);
    std::string message(150, 'm');
    service->OnLogReceived(message, "", engine::LogType::Exception);
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].parameters, (std::vector<Parameter>{{"message", std::string(99, 'm')}}));
    EXPECT_EQ(Logged(engine::LogType::Error),
              (std::vector<std::string>{"【Exception】\nSend Error to Firebase: " + message + "\n\n"}));
}

// Through the real log: an exception logged by any code is reported once; errors, warnings and
// the report's own error line are not.
TEST_F(ExceptionReportTest, OnlyLoggedExceptionsAreReportedAndOnlyOnce) {
    StartService();
    RunFrames(1);
    Log::Error("an error");
    Log::Warning("a warning");
    Log::Info("a line");
    EXPECT_TRUE(Reports().empty());
    Log::Exception(std::runtime_error("it broke"));
    auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_FALSE(reports[0].parameters.empty());
    EXPECT_EQ(reports[0].parameters[0], (Parameter{"message", std::string("std::runtime_error: it broke")}));
    EXPECT_GE(reports[0].parameters.size(), 2u) << "the log's own stack trace comes along";
    EXPECT_EQ(Logged(engine::LogType::Error).size(), 2u) << "the first error and the report's echo";

    scene.Clear();
    Log::Exception(std::runtime_error("after the service is gone"));  // nobody is listening: no crash
}

}  // namespace
