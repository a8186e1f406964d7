/*
 * Checks that a text script parses into input events, that a malformed line is reported by script
 * name and line number, and that a parsed script drives Input one frame at a time. The parsing
 * tests read the event list directly, while the feeding test goes through the static Input state
 * and so resets it before and after. Malformed lines come from a table, and each row runs as a
 * test of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"

using namespace engine;

namespace {

using Kind = InputScript::Event::Kind;

TEST(InputScriptTest, ReadsEveryKindOfLine) {
    auto script = InputScript::Parse(
        "# a drag and a key\n"
        "frame 10 down 270 480\n"
        "\n"
        "frame 12 move 300.5 500   # halfway\n"
        "frame 14 up 300 500\n"
        "frame 3 down 1 2 finger 1\n"
        "frame 20 key Space\n"
        "frame 21 keydown LeftShift\n"
        "frame 22 keyup LeftShift\n",
        "drag.txt");
    const auto& events = script.events();
    // Nine source lines give seven events, since the comment and the blank line yield none. The
    // assert stops the test before a short list could be indexed out of range.
    ASSERT_EQ(events.size(), 7u);
    // In frame order.
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].pointerId, 1);
    EXPECT_EQ(events[1].kind, Kind::Down);
    EXPECT_EQ(events[1].position, Vector2(270, 480));
    // Without a finger suffix the pointer id is -1, the same id InputTest passes for the mouse.
    EXPECT_EQ(events[1].pointerId, -1);
    EXPECT_EQ(events[2].position, Vector2(300.5f, 500));
    EXPECT_EQ(events[4].kind, Kind::KeyPress);
    EXPECT_EQ(events[4].key, KeyCode::Space);
    EXPECT_EQ(events[5].kind, Kind::KeyDown);
    EXPECT_EQ(events[6].kind, Kind::KeyUp);
}

struct BadLine {
    const char* name;
    const char* line;
    const char* message;
};

class InputScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrorTest, NamesTheScriptAndLine) {
    try {
        InputScript::Parse(std::string("frame 1 key A\n") + GetParam().line + "\n", "bad.txt");
        FAIL() << "expected InputScriptError";
    } catch (const InputScriptError& error) {
        std::string message = error.what();
        // With a start position of 0, rfind can match only at the very beginning, so this tests
        // for a prefix.
        EXPECT_EQ(message.rfind("bad.txt:2: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// The name field becomes the test name's suffix, so GoogleTest needs it to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrorTest,
    ::testing::Values(BadLine{"NoFrameWord", "down 1 2", "expected \"frame N"},
                      BadLine{"NegativeFrame", "frame -1 down 1 2", "frame number"},
                      BadLine{"UnknownEvent", "frame 1 tap 1 2", "unknown event \"tap\""},
                      BadLine{"MissingY", "frame 1 down 1", "needs x and y"},
                      BadLine{"UnknownKey", "frame 1 key Spacebar", "unknown key \"Spacebar\""},
                      BadLine{"BadFinger", "frame 1 down 1 2 thumb 1", "finger N"},
                      BadLine{"TrailingWord", "frame 1 key A B", "unexpected \"B\""},
                      BadLine{"PauseWithAWord", "frame 1 pause now", "unexpected \"now\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScriptTest, MissingFileOrFolderIsAnErrorNamingIt) {
    EXPECT_THROW(InputScript::Load("/nonexistent/input.txt"), InputScriptError);
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    try {
        InputScript::Load(folder);
        FAIL() << "a folder was read as a script";
    } catch (const InputScriptError& error) {
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
    }
}

TEST(InputScriptTest, FeedsInputFrameByFrame) {
    Input::Reset();
    auto script = InputScript::Parse("frame 1 key Space\nframe 1 down 5 6\nframe 2 up 7 8\n", "s");
    std::vector<bool> spaceDown, spaceHeld, mouseHeld;
    for (int frame = 0; frame < 4; ++frame) {
        // BeginFrame comes before Feed: it ends the last frame's one-frame key states, and the new
        // events then belong to this frame.
        Input::BeginFrame();
        script.Feed();
        spaceDown.push_back(Input::GetKeyDown(KeyCode::Space));
        spaceHeld.push_back(Input::GetKey(KeyCode::Space));
        mouseHeld.push_back(Input::GetMouseButton(0));
    }
    // Script frames count Feed calls from 0, so "frame 1" shows at index 1. A key event is both
    // down and held for that single frame.
    EXPECT_EQ(spaceDown, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(spaceHeld, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(mouseHeld, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Input::mousePosition(), Vector3(7, 8, 0));
    EXPECT_TRUE(script.finished());
    Input::Reset();
}

}  // namespace
