/*
 * Turns a text script into a list of events sorted by frame and plays it back through Input and
 * ApplicationLifecycle. Load reads the file and passes its text to Parse, which checks each line
 * fully, so a malformed script fails before any event is delivered. Feed then walks the list with
 * one cursor and one frame counter, both of which only move forward. It has to be called exactly
 * once a frame, since the number of calls is the script's only clock.
 */
#include "engine/platform/InputScript.h"
#include "engine/runtime/Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/ApplicationLifecycle.h"
#include "engine/platform/Input.h"

namespace engine {
namespace {

using Event = InputScript::Event;

// Gives messages such as "run.txt:3: unknown key ...", with lines counted from 1.
[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
    throw InputScriptError(source + ":" + std::to_string(line) + ": " + what);
}

std::optional<Event::Kind> KindFromWord(const std::string& word) {
    if (word == "down")
        return Event::Kind::Down;
    if (word == "move")
        return Event::Kind::Move;
    if (word == "up")
        return Event::Kind::Up;
    if (word == "key")
        return Event::Kind::KeyPress;
    if (word == "keydown")
        return Event::Kind::KeyDown;
    if (word == "keyup")
        return Event::Kind::KeyUp;
    if (word == "pause")
        return Event::Kind::Pause;
    if (word == "resume")
        return Event::Kind::Resume;
    return std::nullopt;
}

bool IsLifecycle(Event::Kind kind) {
    return kind == Event::Kind::Pause || kind == Event::Kind::Resume;
}

bool IsPointer(Event::Kind kind) {
    return kind == Event::Kind::Down || kind == Event::Kind::Move || kind == Event::Kind::Up;
}

// Reads the words strictly from left to right, each check relying on the ones before it. The line
// must hold at least one word; Parse skips blank ones.
Event ParseLine(std::istringstream& words, const std::string& source, int line) {
    Event event;
    event.line = line;
    std::string word;
    if (!(words >> word) || word != "frame")
        Fail(source, line, "expected \"frame N <event>\"");
    if (!(words >> event.frame) || event.frame < 0)
        Fail(source, line, "expected a frame number of 0 or more after \"frame\"");
    if (!(words >> word))
        Fail(source, line, "missing event after the frame number");
    auto kind = KindFromWord(word);
    if (!kind)
        Fail(source, line,
             "unknown event \"" + word + "\" (down, move, up, key, keydown, keyup, pause, resume)");
    event.kind = *kind;
    if (IsPointer(event.kind)) {
        if (!(words >> event.position.x >> event.position.y))
            Fail(source, line, "\"" + word + "\" needs x and y in screen pixels");
        // Without a finger part, pointerId keeps its default of -1, the mouse. "down 270 480
        // finger 0" gives pointer 0 instead; negative fingers are refused, so a script cannot name
        // the mouse this way.
        if (words >> word) {
            if (word != "finger" || !(words >> event.pointerId) || event.pointerId < 0)
                Fail(source, line, "expected \"finger N\" after the position");
        }
    } else if (!IsLifecycle(event.kind)) {
        if (!(words >> word))
            Fail(source, line, "\"key\" needs a key name such as Space or A");
        auto key = KeyCodeFromName(word);
        if (!key)
            Fail(source, line, "unknown key \"" + word + "\"");
        event.key = *key;
    }
    // Catches leftovers such as "pause now", which would otherwise be silently ignored.
    if (words >> word)
        Fail(source, line, "unexpected \"" + word + "\" at the end of the line");
    return event;
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        // Probes for a first word in a stream of its own, so that words still stands at the start
        // for ParseLine. Blank and comment-only lines are skipped but still counted.
        if (!(std::istringstream(line) >> first))
            continue;
        script.events_.push_back(ParseLine(words, sourceName, number));
    }
    // Lines may stand in any frame order. The sort must be stable: a "down" and an "up" of the
    // same frame have to keep their script order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw InputScriptError(file.string() + ": is a folder, not an input script");
    // Both ways of failing, an exception or an empty result, become InputScriptError, so callers
    // have one type to catch.
    std::optional<std::string> text;
    try {
        text = files::ReadText(file);
    } catch (const std::exception& error) {
        throw InputScriptError(std::string(error.what()) + " (the input script)");
    }
    if (!text)
        throw InputScriptError(file.string() + ": cannot read the input script");
    return Parse(*text, file.string());
}

// After a final "key" event the script is unfinished until the next Feed has released that key. A
// key held by "keydown" does not count.
bool InputScript::finished() const {
    return next_ >= events_.size() && releaseNextFrame_.empty();
}

// Releases come before the new events. With "frame 20 key Space" and "frame 21 key Space", call 21
// first lets Space go and then presses it again, giving two separate presses.
void InputScript::Feed() {
    for (KeyCode key : releaseNextFrame_)
        Input::SetKey(key, false);
    releaseNextFrame_.clear();
    // Relies on the sorting: the loop stops at the first event of a later frame, and next_ stays
    // there for the next call.
    for (; next_ < events_.size() && events_[next_].frame <= frame_; ++next_) {
        const Event& event = events_[next_];
        switch (event.kind) {
            case Event::Kind::Down:
                Input::PointerDown(event.pointerId, event.position);
                break;
            case Event::Kind::Move:
                Input::PointerMove(event.pointerId, event.position);
                break;
            case Event::Kind::Up:
                Input::PointerUp(event.pointerId, event.position);
                break;
            case Event::Kind::KeyPress:
                Input::SetKey(event.key, true);
                releaseNextFrame_.push_back(event.key);
                break;
            case Event::Kind::KeyDown:
                Input::SetKey(event.key, true);
                break;
            case Event::Kind::KeyUp:
                Input::SetKey(event.key, false);
                break;
            case Event::Kind::Pause:
                ApplicationLifecycle::EnterBackground();
                break;
            case Event::Kind::Resume:
                ApplicationLifecycle::EnterForeground();
                break;
        }
    }
    ++frame_;
}

}  // namespace engine
