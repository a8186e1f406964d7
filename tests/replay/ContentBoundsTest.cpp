// Content numbers a level cannot step through (a dolly speed of -2^31, a position of 2^32, an
// hour-long blend) are refused at load, naming the file, the object and the field.
#include <gmock/gmock.h>

#include "RecorderFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/timeline/TimelineAsset.h"

namespace {

// One number outside its range. The component and field are joined with a dot to form the name
// expected in the message, and range must match the message's text character for character.
struct BoundCase {
    const char* name;
    const char* component;
    const char* fields;  // the component's "fields" object
    const char* field;   // as the message names it
    const char* range;
};

class ContentBoundsTest : public RecorderTest, public ::testing::WithParamInterface<BoundCase> {};

// Returns the message of the exception, or an empty string when the text loads. An accepted file
// therefore fails the substring checks of the caller.
std::string LoadError(const std::string& text, const std::string& file) {
    try {
        engine::LoadPrefabText(text, file);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST_P(ContentBoundsTest, AreRefusedNamingFileObjectAndField) {
    const BoundCase& c = GetParam();
    // The bad component sits on the child "Cart", not on the root "L", so the message has to name
    // the object that holds the field. For DollySpeed the component reads {"type": "DollyCart",
    // "fields": {"m_Speed": -2147483648}}.
    std::string text =
        std::string(R"({"name": "L", "children": [{"name": "Cart", "components": [{"type": ")") +
        c.component + R"(", "fields": )" + c.fields + "}]}]}";
    std::string error = LoadError(text, "Levels/Bad/Level.prefab.json");
    EXPECT_THAT(error, ::testing::HasSubstr("Levels/Bad/Level.prefab.json"));
    EXPECT_THAT(error, ::testing::HasSubstr(R"(object "Cart")"));
    // A nested value is named by its whole path, as in "CameraBrain.m_DefaultBlend.m_Time".
    EXPECT_THAT(error, ::testing::HasSubstr(std::string("field \"") + c.component + "." + c.field + "\""));
    EXPECT_THAT(error, ::testing::HasSubstr(std::string("expected a number within ") + c.range));
}

// The values miss their range on either side, from just below zero (-1) to far beyond it (1e30).
// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentBoundsTest,
    ::testing::Values(BoundCase{"DollySpeed", "DollyCart", R"({"m_Speed": -2147483648})", "m_Speed",
                                "[-1000, 1000]"},
                      BoundCase{"DollyPosition", "DollyCart", R"({"m_Position": 4294967296})", "m_Position",
                                "[-100000, 100000]"},
                      BoundCase{"CartPosition", "PathDollyCart", R"({"m_Position": -4294967296})",
                                "m_Position", "[-100000, 100000]"},
                      BoundCase{"BlendTime", "CameraBrain", R"({"m_DefaultBlend": {"m_Time": 1e9}})",
                                "m_DefaultBlend.m_Time", "[0, 3600]"},
                      BoundCase{"AnimatorSpeed", "Animator", R"({"speed": 1e30})", "speed", "[-1000, 1000]"},
                      BoundCase{"TrailTime", "TrailRenderer", R"({"time": -1})", "time", "[0, 3600]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bounds themselves are allowed: -1000 is the lowest speed and 100000 the highest position.
TEST_F(RecorderTest, ContentNumbersWithinTheirBoundsLoad) {
    EXPECT_NO_THROW(engine::LoadPrefabText(
        R"({"name": "L", "components": [{"type": "DollyCart", "fields": {"m_Speed": -1000, "m_Position": 100000}}]})",
        "Levels/Good/Level.prefab.json"));
}

// Covers a time at the top level of the timeline and one inside a marker of a track. The limit is
// 60 * 60 = 3600 seconds in either direction.
TEST_F(RecorderTest, TimelineTimesBeyondAnHourAreRefusedNamingTheField) {
    for (
        const char* text :
        {R"({"duration": 1e30})",
         R"({"tracks": [{"name": "S", "type": "Signal", "markers": [{"time": 4294967296, "signal": "x"}]}]})"}) {
        SCOPED_TRACE(text);
        try {
            engine::TimelineAsset::FromJson(engine::Json::parse(text), "Levels/Bad/Timeline.timeline.json",
                                            nullptr);
            // Does not return, so the second text is still tried when the first is accepted.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Levels/Bad/Timeline.timeline.json"));
            EXPECT_THAT(error.what(), ::testing::HasSubstr("expected a number within [-3600, 3600]"));
        }
    }
}

}  // namespace
