// The analytics event queue: what waits for the dependency check, what is sent in which order,
// and what is dropped when analytics is off.
#include "FirebaseFixture.h"

namespace {

using engine::sdk::Parameter;
using engine::sdk::RecordedEvent;

using EventQueueTest = FirebaseTest;

std::vector<std::string> Names(const std::vector<RecordedEvent>& events) {
    std::vector<std::string> names;
    for (const RecordedEvent& event : events)
        names.push_back(event.name);
    return names;
}

// Follows the queue through its two gates. The dependency check alone does not release it; the
// user properties must be set as well, and from then on events bypass it.
TEST_F(EventQueueTest, EventsBeforeInitializeWaitForTheCheckAndTheUserProperties) {
    auto firebase = MakeWrapper();
    firebase->AddEvent(Wrapper::EventType::LevelStart, {Param("total_play_time", 1.5)});
    firebase->AddEvent("zp_gdpr_accept");
    firebase->Initialize(false, false);
    EXPECT_TRUE(firebase->AnalyticsInitializing());
    // Two events were added by hand and Initialize adds the third. They keep this order when they
    // are sent.
    EXPECT_EQ(firebase->queuedEventCount(), 3u) << "the app-open event joins the queue last";

    NextFrame();  // the dependency check answers: available, but no user properties yet
    EXPECT_TRUE(firebase->AnalyticsReady());
    EXPECT_FALSE(firebase->AnalyticsInitializing());
    EXPECT_FALSE(firebase->RemoteConfigInitializing());
    EXPECT_EQ(firebase->queuedEventCount(), 3u) << "nothing is sent before the user properties";
    EXPECT_TRUE(Recorded().events.empty());

    firebase->SetUserProperty({{"test_group_0", "A"}, {"test_group_1", "on"}});
    // No frame is stepped after SetUserProperty, so the queue must be emptied within that call.
    EXPECT_EQ(firebase->queuedEventCount(), 0u);
    EXPECT_TRUE(LoggedLine("[FirebaseManager.UserProperty.Send]\n\ttest_group_0 = A\n\ttest_group_1 = on\n"));
    firebase->AddEvent(Wrapper::EventType::LevelEnd);
    EXPECT_EQ(firebase->queuedEventCount(), 0u) << "once ready, events go at once";

    auto records = Recorded();
    EXPECT_EQ(Names(records.events),
              (std::vector<std::string>{"level_start", "zp_gdpr_accept", "app_open", "level_end"}));
    EXPECT_EQ(records.events[0].parameters, (std::vector<Parameter>{{"total_play_time", 1.5}}));
    EXPECT_TRUE(records.events[1].parameters.empty());
    ASSERT_EQ(records.events[2].parameters.size(), 1u);
    EXPECT_EQ(records.events[2].parameters[0].name, "arg");
    // Asks for the integer type itself, since the value can hold several types and a
    // floating-point number would give null here.
    auto milliseconds = std::get_if<std::int64_t>(&records.events[2].parameters[0].value);
    ASSERT_NE(milliseconds, nullptr) << "the app-open argument is an integer";
    EXPECT_GE(*milliseconds, 0);
    ASSERT_EQ(records.userProperties.size(), 2u);
    EXPECT_EQ(records.userProperties[0].value, "A");
    EXPECT_TRUE(Logged(engine::LogType::Error).empty());
}

// An empty list still counts as having set the properties. If it were ignored, the queue would
// wait forever for something to send.
TEST_F(EventQueueTest, AnEmptyUserPropertyListStillLetsTheQueueFlushAndIsSentOnce) {
    auto firebase = MakeWrapper();
    firebase->Initialize(false, false);
    NextFrame();
    firebase->SetUserProperty({});
    EXPECT_EQ(firebase->queuedEventCount(), 0u);
    firebase->AddEvent("zp_level_fail");
    EXPECT_EQ(Names(Recorded().events), (std::vector<std::string>{"app_open", "zp_level_fail"}));
    int sends = 0;
    for (const Line& line : lines)
        sends += line.text == "[FirebaseManager.UserProperty.Send]\n";
    EXPECT_EQ(sends, 1);
}

// The three ways in which analytics ends up off: ruled out by the country, refused by the check's
// answer, or stopped because the check could not begin.
enum class Off { InChina, CheckFails, CheckCannotStart };

struct OffCase {
    const char* name;
    Off how;
    bool remoteConfigReady;    // the cached configuration is final
    bool appOpenQueued;        // the app-open event came while the check was still running
    engine::LogType reported;  // how the reason shows in the log
    const char* reportedText;
};

// GoogleTest looks this up by the parameter's type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const OffCase& c, std::ostream* out) {
    *out << c.name;
}

class AnalyticsOffTest : public FirebaseTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(AnalyticsOffTest, DropsEverythingAndSendsNothing) {
    const OffCase& c = GetParam();
    // These settings are static and are read when the check runs, so they must be in place before
    // Initialize.
    if (c.how == Off::CheckFails)
        engine::sdk::AnalyticsSettings::dependencyCheckOutcome =
            engine::sdk::DependencyStatus::UnavailableMissing;
    if (c.how == Off::CheckCannotStart)
        engine::sdk::AnalyticsSettings::dependencyCheckStartFailure = "the check could not start";

    auto firebase = MakeWrapper();
    firebase->AddEvent(Wrapper::EventType::LevelStart, {Param("total_play_time", 0.0)});
    firebase->Initialize(false, c.how == Off::InChina);
    NextFrame();
    firebase->SetUserProperty({{"test_group_0", "A"}});
    const size_t queued = firebase->queuedEventCount();
    // The level start was added before Initialize and always waits, which makes 1. Only a check
    // that begins and answers later leaves time for the app-open event, which makes 2.
    EXPECT_EQ(queued, c.appOpenQueued ? 2u : 1u);
    // Events from here on come when analytics is known to be off, so they must not join the queue.
    // The ones already in it stay there unsent.
    firebase->AddEvent("zp_gdpr_accept");
    firebase->AddErrorEvent("AddService.InterstitialDisplayFailed");
    NextFrame();

    EXPECT_EQ(firebase->queuedEventCount(), queued) << "later events are dropped";
    EXPECT_FALSE(firebase->AnalyticsInitializing());
    EXPECT_FALSE(firebase->AnalyticsReady());
    // Ready does not depend on analytics: it is true when no check ever ran, but false when a
    // check ran and reported a missing dependency.
    EXPECT_EQ(firebase->RemoteConfigReady(), c.remoteConfigReady);
    auto records = Recorded();
    EXPECT_TRUE(records.events.empty());
    EXPECT_TRUE(records.userProperties.empty());
    auto reported = Logged(c.reported);
    // Looks for a part of a line, so the rest of the message may change without breaking the test.
    EXPECT_TRUE(
        std::any_of(reported.begin(), reported.end(),
                    [&](const std::string& line) { return line.find(c.reportedText) != std::string::npos; }))
        << "no log line with " << c.reportedText;
}

// The reason shows up at a different log level in each case: a plain message for the country, an
// error for a failed check and an exception for one that could not start.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsOffTest,
                         ::testing::Values(OffCase{"InChina", Off::InChina, true, false, engine::LogType::Log,
                                                   "FirebaseManager() IsInChina() == true. skip all."},
                                           OffCase{"CheckFails", Off::CheckFails, false, true,
                                                   engine::LogType::Error, "UnavailableMissing"},
                                           OffCase{"CheckCannotStart", Off::CheckCannotStart, true, false,
                                                   engine::LogType::Exception, "the check could not start"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventQueueTest, AWrapperGoneBeforeTheCheckAnswersIsNotCalled) {
    auto firebase = MakeWrapper();
    firebase->Initialize(false, false);
    // Destroyed while the check is still pending. Its answer comes with the next frame and must
    // not reach the dead wrapper, nor send the app-open event that was queued.
    firebase.reset();
    NextFrame();
    EXPECT_TRUE(Recorded().events.empty());
}

}  // namespace
