/*
 * Turns the command line into one Options value and holds the usage text. Arguments are read in a
 * single pass from left to right, with numbers and window sizes handed to small parsers that check
 * the whole text. Rules that concern one flag are checked as it is read, and rules that tie flags
 * together wait until the pass is over. A bad argument ends the parse by exception, so the caller
 * gets a complete Options or none.
 */
#include "Options.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/runtime/FromChars.h"

namespace {

// The whole text must be the number: for "12px" the conversion stops before the "p", so the end
// check refuses it. The flag is passed only to name the culprit in the message.
template <typename T>
T Number(std::string_view flag, std::string_view text) {
    T value{};
    auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(std::string(flag) + " expects a number, got \"" + std::string(text) +
                                    "\"");
    return value;
}

// "540x960": both sides whole numbers of pixels, at least kSmallestSide each.
void ParseWindowSize(std::string_view flag, std::string_view text, Options& options) {
    constexpr int kSmallestSide = 64;
    // Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as
    // the height, which Number refuses.
    std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        throw std::invalid_argument(std::string(flag) + " expects WIDTHxHEIGHT in pixels, got \"" +
                                    std::string(text) + "\"");
    int width = Number<int>(flag, text.substr(0, x));
    int height = Number<int>(flag, text.substr(x + 1));
    if (width < kSmallestSide || height < kSmallestSide)
        throw std::invalid_argument(std::string(flag) + " wants both sides at least " +
                                    std::to_string(kSmallestSide) + " pixels, got \"" + std::string(text) +
                                    "\"");
    // Stored only after both sides pass, so the two are set together or not at all.
    options.windowWidth = width;
    options.windowHeight = height;
}

}  // namespace

// Returns a string literal, which the caller must not free. The text is kept by hand, so a flag
// added to ParseOptions needs adding here too.
const char* Usage() {
    return "usage: slowstrike [--headless [--no-render]] [--frames N] [--dt SECONDS] [--data-dir DIR]\n"
           "                  [--content DIR] [--screenshot FILE.png] [--script FILE] [--dump-state FILE]\n"
           "                  [--settings DIR] [--offline] [--autoplay | --autoplay-mistake] [--levels N]\n"
           "                  [--report-memory] [--export-replay FILE.mp4|FILE.webm] [--seed N]\n"
           "                  [--dump-poses FILE] [--window WxH] [--dev]\n"
           "       slowstrike [--data-dir DIR] --analytics | --analytics-json\n";
}

// A flag given twice keeps its last value. --help does not end the pass, so a bad argument beside
// it still throws.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Moves the loop's own index, so call it once per flag: with "--levels 3" at i = 1 it
        // reads argv[2], and the loop goes on at 3. The next argument is taken whatever it looks
        // like, even another flag.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(flag) + " needs a value");
            return argv[++i];
        };
        // An empty path would quietly stand for the default (the player's own data folder, say).
        auto path = [&]() -> std::string_view {
            std::string_view text = value();
            if (text.empty())
                throw std::invalid_argument(std::string(flag) + " needs a path, got an empty one");
            return text;
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--autoplay") {
            options.autoplay = true;
        } else if (flag == "--autoplay-mistake") {
            options.autoplay = true;
            options.autoplayMistake = true;
        } else if (flag == "--levels") {
            options.levels = Number<int>(flag, value());
            if (options.levels < 1)
                throw std::invalid_argument("--levels must be at least 1");
        } else if (flag == "--report-memory") {
            options.reportMemory = true;
        } else if (flag == "--no-render") {
            options.render = false;
        } else if (flag == "--dump-state") {
            options.dumpState = path();
        } else if (flag == "--dump-poses") {
            options.dumpPoses = path();
        } else if (flag == "--seed") {
            options.seed = Number<std::uint64_t>(flag, value());
        } else if (flag == "--frames") {
            int frames = Number<int>(flag, value());
            // Zero is accepted: GameSession::Step then returns false before running a frame.
            if (frames < 0)
                throw std::invalid_argument("--frames must not be negative");
            options.frames = frames;
        } else if (flag == "--dt") {
            options.dt = Number<float>(flag, value());
            // Written as a negated range so that a NaN, which fails every comparison, is refused
            // too.
            if (!(options.dt > 0.0f && options.dt <= 1.0f))
                throw std::invalid_argument("--dt must lie in (0, 1]");
        } else if (flag == "--data-dir") {
            options.dataDir = path();
        } else if (flag == "--content") {
            options.contentDir = path();
        } else if (flag == "--screenshot") {
            options.screenshot = path();
        } else if (flag == "--script") {
            options.script = path();
        } else if (flag == "--settings") {
            options.settingsDir = path();
        } else if (flag == "--offline") {
            options.offline = true;
        } else if (flag == "--analytics") {
            options.analytics = true;
        } else if (flag == "--analytics-json") {
            options.analyticsJson = true;
        } else if (flag == "--export-replay") {
            options.exportReplay = path();
        } else if (flag == "--dev") {
            options.dev = true;
        } else if (flag == "--window") {
            ParseWindowSize(flag, value(), options);
        } else if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + std::string(flag) + "\"");
        }
    }
    // Checked after the loop so that the order of the flags does not matter: --no-render may come
    // before --headless.
    if (!options.render && !options.headless)
        throw std::invalid_argument("--no-render needs --headless (a window always draws)");
    if (!options.render && !options.exportReplay.empty())
        throw std::invalid_argument("--export-replay needs rendering: drop --no-render");
    if (!options.render && !options.screenshot.empty())
        throw std::invalid_argument("--screenshot needs rendering: drop --no-render");
    // --autoplay-mistake satisfies this as well, since it also sets autoplay.
    if (options.reportMemory && !options.autoplay)
        throw std::invalid_argument("--report-memory needs --autoplay (it reports per attempt)");
    if (options.analytics && options.analyticsJson)
        throw std::invalid_argument("--analytics and --analytics-json cannot be used together");
    return options;
}
