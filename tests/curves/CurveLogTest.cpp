/*
 * Checks that text and errors from the curve library arrive in the engine's log with the right
 * type. The fixture subscribes to the log and collects lines, the test triggers one dump and one
 * failure, and DeliverQueued() has to run before the lines are examined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/LinearSplineInterval.h"
#include "curves/PathPointEqualizer.h"
#include "curves/SplineUtility.h"
#include "engine/runtime/Log.h"

using engine::Log;
using engine::LogType;

namespace {

// Without a sink of its own, the library writes to the engine's log, where the exception
// reporting listens.
class EngineLogLines : public ::testing::Test {
protected:
    struct Line {
        std::string text;
        LogType type;
    };
    void SetUp() override {
        Log::SetEcho(false);
        // The callback captures the fixture, so TearDown has to unsubscribe before the fixture is
        // destroyed.
        id = Log::Subscribe([this](const std::string& text, const std::string&, LogType type) {
            lines.push_back({text, type});
        });
    }
    void TearDown() override {
        Log::Unsubscribe(id);
        Log::SetEcho(true);
    }
    std::vector<Line> lines;
    int id = 0;
};

TEST_F(EngineLogLines, DumpsAndSwallowedErrorsReachTheEngineLog) {
    SplineUtility::Dump(std::vector<LinearSplineInterval1d>{{1, 0, 0, 1}});
    // A step of 0 makes no progress along the path; the call gives up and logs an exception
    // instead of throwing it.
    PathPointEqualizer::Equalize({{0, 0, 0}, {1, 0, 0}}, 0);
    Log::DeliverQueued();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].type, LogType::Log);
    EXPECT_EQ(lines[0].text, "0\t 0.0-1.0 1.000t + 0.000\n");
    EXPECT_EQ(lines[1].type, LogType::Exception);
    EXPECT_NE(lines[1].text.find("TooLongPath(0) 0/2"), std::string::npos) << lines[1].text;
}

}  // namespace
