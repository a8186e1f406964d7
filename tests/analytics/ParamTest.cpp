// Parameters as values and as they reach the analytics store: standard names, the unused value
// fields, the 99-character cut, and events with nothing to send.
#include "FirebaseFixture.h"

namespace {

using engine::sdk::Parameter;

using ParamTest = FirebaseTest;

TEST(Param, TheUnusedValueFieldsAreZeroOrEmpty) {
    using Param = Pelto::FirebaseWrapper::Param;
    // The value's C++ type picks the value type: text gives String, an integer gives Int and a
    // float gives Float. The two fields not in use keep their defaults, so they can be compared
    // without checking valueType first.
    Param level(Param::Type::LevelName, "stage 1");
    EXPECT_EQ(level.type, Param::Type::LevelName);
    EXPECT_EQ(level.valueType, Param::ValueType::String);
    EXPECT_EQ(level.stringValue, "stage 1");
    EXPECT_EQ(level.intValue, 0);
    EXPECT_EQ(level.floatValue, 0.0);
    EXPECT_EQ(level.customName, "");

    Param index(Param::Type::Index, 3);
    EXPECT_EQ(index.valueType, Param::ValueType::Int);
    EXPECT_EQ(index.intValue, 3);
    EXPECT_EQ(index.stringValue, "");

    // Text in the first place makes a Custom parameter and fills customName, where a Type leaves
    // it empty.
    Param revenue("revenue", 0.25f);
    EXPECT_EQ(revenue.type, Param::Type::Custom);
    EXPECT_EQ(revenue.valueType, Param::ValueType::Float);
    EXPECT_EQ(revenue.customName, "revenue");
    // 0.25 is exact in binary, so a float widened to double still compares equal.
    EXPECT_EQ(revenue.floatValue, 0.25);
    EXPECT_EQ(revenue.intValue, 0);
}

// The name ends up in the test's own name, so it may hold just letters, digits and underscores. In
// given, nullopt stands for a missing text, which is stored as an empty one.
struct TextCase {
    const char* name;
    std::optional<std::string> given;
    std::string stored;
};

// GoogleTest finds this by argument-dependent lookup and then prints the short case name for a
// failing parameter.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class ParamTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParamTextTest, KeepsAtMost99Characters) {
    using Param = Pelto::FirebaseWrapper::Param;
    // Custom and standard parameters are built by different constructors, so the cut is checked
    // through both.
    EXPECT_EQ(Param("message", GetParam().given).stringValue, GetParam().stored);
    EXPECT_EQ(Param(Param::Type::LevelName, GetParam().given).stringValue, GetParam().stored);
}

// The count is in pieces, not bytes, which lets a multi-byte character be repeated a known number
// of times.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Long150 is 15 times ten digits. Its expected text is 10 times ten digits cut from 100 to 99, so
// it ends in 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParamTextTest,
    ::testing::Values(TextCase{"Missing", std::nullopt, ""}, TextCase{"Empty", std::string(), ""},
                      TextCase{"Exactly99", std::string(99, 'x'), std::string(99, 'x')},
                      TextCase{"Long150", Repeat("0123456789", 15), Repeat("0123456789", 10).substr(0, 99)},
                      // Characters, not bytes: a cut never splits one.
                      TextCase{"Japanese150", Repeat("例", 150), Repeat("例", 99)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParamTest, ParametersReachTheStoreUnderTheirNamesAndTypes) {
    auto firebase = MakeWrapper();
    firebase->Initialize(false, false);
    NextFrame();
    firebase->SetUserProperty({});
    // A null C string is accepted as text: trace1 stays in the event, with an empty value.
    const char* missing = nullptr;
    firebase->AddEvent("zp_exception", {Param("message", std::string(150, 'm')), Param("trace1", missing),
                                        Param(Param::Type::LevelName, "Level1"),
                                        Param(Param::Type::Index, std::int64_t{-4}), Param("revenue", 0.5)});
    firebase->AddEvent("zp_empty", {});
    firebase->AddEvent("");  // a custom event without a name is not sent
    firebase->AddErrorEvent("AddService.RewardedDisplayFailed");

    auto events = Recorded().events;
    // Four events are added here and the unnamed one is dropped, which leaves three plus the app
    // open event at index 0. The assertion stops the test before the indexing below could run past
    // the end.
    ASSERT_EQ(events.size(), 4u);  // app open, exception, empty, error
    // The comparison covers order and value type as well as content: -4 has to come back as a
    // 64-bit integer and 0.5 as a double. The 150-character message arrives as 99 characters.
    EXPECT_EQ(events[1].parameters, (std::vector<Parameter>{{"message", std::string(99, 'm')},
                                                            {"trace1", std::string()},
                                                            {"level_name", std::string("Level1")},
                                                            {"index", std::int64_t{-4}},
                                                            {"revenue", 0.5}}));
    EXPECT_EQ(events[2].name, "zp_empty");
    EXPECT_TRUE(events[2].parameters.empty());
    EXPECT_EQ(events[3].name, "zp_error");
    EXPECT_EQ(events[3].parameters,
              (std::vector<Parameter>{{"arg", std::string("AddService.RewardedDisplayFailed")}}));
}

}  // namespace
