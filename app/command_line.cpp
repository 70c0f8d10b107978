/*
 * Turns the program's argument strings into a filled set of options, or into a message that says
 * which argument was wrong. One loop walks the arguments from left to right, and options with a
 * value also consume the argument after them. Small parsers check the numbers and sizes and report
 * success as a bool, which the loop turns into the message. Nothing is printed or applied here:
 * the caller looks at the error first and then acts on the options.
 */
#include "app/command_line.h"

#include "app/read_number.h"

#include <charconv>

namespace app {

namespace {
// Succeeds only if the whole text is a decimal number within low..high, both included. Empty text,
// a leading space or plus sign, and overflow fail in from_chars, while "60x" stops at the x, short
// of the end. Since out may already hold the rejected number, callers use it only after a true
// result.
bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// Splits at the first x, so "540x960x2" leaves "960x2" as the height, which ParseInt refuses.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 64, 16384, w) ||
        !ParseInt(text.substr(x + 1), 64, 16384, h)) {
        return false;
    }
    // Written only once both halves have passed, so a bad height can't leave a new width beside
    // the old height.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
bool ParseRenderScale(const std::string& text, float& scale) {
    if (text == "auto") {
        // Zero can stand for auto because an explicit 0 lies below the accepted range and is
        // refused.
        scale = 0;
        return true;
    }
    double value = 0;
    // The range test is negated as a whole so that NaN, for which both comparisons are false, is
    // refused too.
    if (!ReadNumber(text, value) || !(value >= 0.5 && value <= 1.0)) {
        return false;
    }
    scale = static_cast<float>(value);
    return true;
}
}  // namespace

// The ranges and defaults in this text are written by hand, so a change to a limit in the parser
// or to a default in CommandLine has to be repeated here.
const char* Usage() {
    return "usage: sudsville [--headless] [--script FILE|-] [--data-dir DIR] [--seed N] [--fps N]\n"
           "                 [--autoplay] [--window WxH] [--fullscreen] [--help] [--version]\n"
           "                 [--controls drag|chase] [--rotate] [--verbose] [--progress]\n"
           "  --headless       run without a window, sound or GPU\n"
           "  --script FILE    run the driver commands in FILE (- reads standard input)\n"
           "  --data-dir DIR   keep progress, log and reports in DIR\n"
           "  --seed N         seed the random source (a number from 0 to 4294967295)\n"
           "  --fps N          frames per second of the fixed headless step (1 to 1000)\n"
           "  --autoplay       let the game play itself\n"
           "  --window WxH     window size in pixels (default 540x960)\n"
           "  --fullscreen     fill the screen\n"
           "  --controls drag|chase  drag the nozzle (default) or let it chase the pointer\n"
           "  --rotate         hold left or right of the centre to turn the building\n"
           "  --render-scale S draw the 3D scene at S (0.5 to 1) of the window's size, or auto\n"
           "                   (the default: lower when frames take too long, higher when not)\n"
           "  --ads MODE       adverts: watch, watch-hidden-first, skip, nofill, faildisplay\n"
           "  --ads-latency S  real seconds an advert takes to load (default 1)\n"
           "  --ads-instant    adverts end at once instead of after their countdowns\n"
           "  --verbose        print every log line, not only warnings, errors and the bot's\n"
           "                   steps (the log file always has every line)\n"
           "  --progress       with --autoplay: one line for each building sold, in place of\n"
           "                   the terminal's log lines\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine result;
    CommandLine& o = result.options;
    // Returns a copy of the result, so on an error the options still hold what was read before the
    // bad argument.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            // Moves the loop's own index, so the next round starts after the value. The next
            // argument is taken whatever it looks like: "--render-scale -1" reads -1 as the value.
            out = arguments[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--progress") {
            o.progress = true;
        } else if (arg == "--ads" || arg == "--ads-latency") {
            if (!value(v) || v.empty()) {
                return fail(arg + " needs a value");
            }
            // The name arg still refers to the option here, although value() has moved the index
            // on. Repeated settings are all kept, in command-line order, whereas a repeated --fps
            // overwrites the earlier one.
            o.adSettings.emplace_back(arg == "--ads" ? "mode" : "latency", v);
        } else if (arg == "--ads-instant") {
            o.adSettings.emplace_back("instant", "on");
        } else if (arg == "--script") {
            if (!value(v) || v.empty()) {
                return fail("--script needs a file name, or - for standard input");
            }
            o.script = v;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) {
                return fail("--data-dir needs a folder");
            }
            o.dataDir = v;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseInt(v, 0, 4294967295LL, n)) {
                return fail("--seed needs a whole number from 0 to 4294967295");
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (arg == "--fps") {
            if (!value(v) || !ParseInt(v, 1, 1000, n)) {
                return fail("--fps needs a whole number from 1 to 1000");
            }
            o.fps = static_cast<int>(n);
        } else if (arg == "--window") {
            if (!value(v) || !ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                return fail("--window needs a size like 540x960");
            }
        } else if (arg == "--controls") {
            if (!value(v) || (v != "drag" && v != "chase")) {
                return fail("--controls needs drag or chase");
            }
            o.chaseControls = v == "chase";
        } else if (arg == "--rotate") {
            o.rotate = true;
        } else if (arg == "--render-scale") {
            if (!value(v) || !ParseRenderScale(v, o.renderScale)) {
                return fail("--render-scale needs auto or a number from 0.5 to 1");
            }
        } else {
            return fail("unknown argument " + arg);
        }
    }
    return result;
}

}  // namespace app
