/*
 * Turns lines of text into engine input, stepped frames and one-line JSON answers. Run numbers the
 * lines and hands them to RunLine, which drops the comment, looks the first word up in a table,
 * checks the argument count and calls the row's handler. Handlers push input and step the engine
 * through Frames, which asks Stopped before each frame, so a stop takes effect even inside a long
 * wait. A handler refuses by throwing DriverError, which RunLine catches and prints, so the next
 * line still runs. The table joins the built-in rows with the commands passed in the hooks.
 */
#include "app/script_driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/read_number.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"

namespace app {

namespace {
// A script asking for more than this many frames at once is almost surely a typo.
constexpr long long kMaximumFrames = 10'000'000;

// Keeps the inner spacing that splitting into words loses: "echo two  words" gives "two  words"
// with both spaces. A line with nothing but blanks after its first word gives an empty string.
std::string RestAfterFirstWord(const std::string& line) {
    std::istringstream in(line);
    std::string first;
    in >> first;
    std::string rest;
    std::getline(in, rest);
    const size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string::npos) {
        return {};
    }
    // The carriage return is trimmed here too, so a script with CRLF line ends does not carry it
    // into a UI or file name.
    const size_t end = rest.find_last_not_of(" \t\r");
    return rest.substr(begin, end - begin + 1);
}

// Cuts at the first '#' wherever it stands, even inside a word, so no argument can contain that
// character.
std::string StripComment(const std::string& line) {
    const size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// Runs before the handler, which lets handlers index args[0], args[1] and so on up to their row's
// count without checking. The match is exact: a surplus word is refused just like a missing one.
void ExpectArguments(const DriverCommand& command, const DriverArgs& args) {
    if (command.count == DriverCommand::kRestOfLine) {
        if (args.rest().empty()) {
            throw DriverError{command.name + " takes " + command.arguments};
        }
        return;
    }
    if (args.size() != static_cast<size_t>(command.count)) {
        throw DriverError{command.name + " takes " +
                          (command.arguments.empty() ? "no arguments" : command.arguments)};
    }
}

// Seconds of frames at the fixed step, refused when negative or absurdly many.
long long FramesFor(const std::string& command, double seconds, double frameDelta) {
    // The limit is tested on the double, before the conversion to an integer, so a huge time
    // cannot overflow llround. At 60 frames a second the error text names 166666 seconds as the
    // top.
    if (seconds < 0 || seconds / frameDelta > static_cast<double>(kMaximumFrames)) {
        throw DriverError{command + " takes a number of seconds from 0 to " +
                          std::to_string(static_cast<long long>(kMaximumFrames * frameDelta))};
    }
    // Rounds to the nearest frame, because the division may land just beside a whole number: 0.5
    // seconds at 1/60 gives 30.
    return std::llround(seconds / frameDelta);
}
}  // namespace

namespace {}  // namespace

double DriverArgs::Number(size_t index) const {
    const std::string& word = (*this)[index];
    double value = 0;
    // Infinity and NaN are refused as well; a NaN would pass both comparisons in FramesFor, since
    // each is false for it.
    if (!ReadNumber(word, value) || !std::isfinite(value)) {
        throw DriverError{"'" + word + "' is not a number"};
    }
    return value;
}

long long DriverArgs::Integer(size_t index) const {
    const std::string& word = (*this)[index];
    long long value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "3.5" stops at the point and is refused, and a value too
    // large for long long sets ec.
    if (ec != std::errc() || ptr != end) {
        throw DriverError{"'" + word + "' is not a whole number"};
    }
    return value;
}

const std::vector<ScriptDriver::BuiltIn>& ScriptDriver::BuiltIns() {
    // Built once, on the first call. The order of the rows is the order of the help. A row with a
    // null handler carries the error text that Table turns into its command.
    static const std::vector<BuiltIn> table = {
        {"frames", "N", 1, "run N frames", &ScriptDriver::CmdFrames},
        {"wait", "S", 1, "run frames for S seconds at the fixed frame rate",
         &ScriptDriver::CmdWait},
        {"down", "X Y", 2, "primary pointer down at screen pixels X Y (origin bottom-left)",
         &ScriptDriver::CmdDown},
        {"move", "X Y", 2, "primary pointer moves to X Y", &ScriptDriver::CmdMove},
        {"up", "X Y", 2, "primary pointer up at X Y", &ScriptDriver::CmdUp},
        {"tap", "X Y", 2, "down, one frame, up, one frame", &ScriptDriver::CmdTap},
        {"drag", "X1 Y1 X2 Y2 S", 5, "down, a straight move over S seconds, up",
         &ScriptDriver::CmdDrag},
        {"tapui", "NAME", DriverCommand::kRestOfLine,
         "tap the centre of the active UI element NAME", &ScriptDriver::CmdTapUi},
        {"key", "NAME", 1,
         "press and release a key (space, return, tab, escape, up, down, left, right, a, 0, f1, "
         "...)",
         &ScriptDriver::CmdKey},
        {"keydown", "NAME", 1, "press a key and hold it (arrows to steer the nozzle, ...)",
         &ScriptDriver::CmdKeyDown},
        {"keyup", "NAME", 1, "release a held key", &ScriptDriver::CmdKeyUp},
        {"focus", "0|1", 1, "the application loses (0) or gains (1) focus",
         &ScriptDriver::CmdFocus},
        {"clock", "S", 1, "move the game's wall clock by S seconds (may be negative)",
         &ScriptDriver::CmdClock},
        {"scene", "N", 1, "load scene N and run one frame", &ScriptDriver::CmdScene},
        {"ads", "MODE", DriverCommand::kRestOfLine, "the advert network's behaviour from now on",
         nullptr, "ads is not available: this build has no advert network yet"},
        {"build", "D B", 2, "put building D_B on the platform in place of the current one", nullptr,
         "build is not available: this build cannot place buildings yet"},
        {"language", "CODE", 1, "switch the language", nullptr,
         "language is not available: this build has no localisation yet"},
        {"state", "", 0, "print a snapshot of the game", &ScriptDriver::CmdState},
        {"ui", "", 0, "print every active UI element", &ScriptDriver::CmdUi},
        {"log", "", 0, "print the log entries since the last log", &ScriptDriver::CmdLog},
        {"events", "", 0, "print the outside calls since the last events",
         &ScriptDriver::CmdEvents},
        {"screenshot", "FILE", DriverCommand::kRestOfLine,
         "write the current frame as PNG (in a window only)", &ScriptDriver::CmdScreenshot},
        {"quit", "", 0, "end the run", &ScriptDriver::CmdQuit},
    };
    return table;
}

// With a null driver the built-in handlers stay unbound, which is enough for CommandHelp, as it
// reads only the texts. With a driver, the rows call back into that object, so the table must not
// outlive it.
std::vector<DriverCommand> ScriptDriver::Table(const std::vector<DriverCommand>& extra,
                                               ScriptDriver* driver) {
    std::vector<DriverCommand> table;
    for (const BuiltIn& builtIn : BuiltIns()) {
        DriverCommand command{builtIn.name, builtIn.arguments, builtIn.count, builtIn.help, {}};
        if (driver && builtIn.run) {
            command.run = [driver, run = builtIn.run](const DriverArgs& args) {
                return (driver->*run)(args);
            };
        } else if (builtIn.unavailable) {
            // A placeholder row gets a handler that just throws, so the line is answered with its
            // own text and not as an unknown command.
            command.run = [message = std::string(builtIn.unavailable)](
                              const DriverArgs&) -> std::optional<Json> {
                throw DriverError{message};
            };
        }
        table.push_back(std::move(command));
    }
    // A command with a known name takes over that row in place and so keeps its position in the
    // help. As the search covers rows added by this loop too, the last of several extras with one
    // name wins.
    for (const DriverCommand& command : extra) {
        auto same = std::find_if(table.begin(), table.end(),
                                 [&](const DriverCommand& c) { return c.name == command.name; });
        if (same != table.end()) {
            *same = command;
        } else {
            table.push_back(command);
        }
    }
    return table;
}

std::string ScriptDriver::CommandHelp(const std::vector<DriverCommand>& extra) {
    std::string help;
    for (const DriverCommand& command : Table(extra, nullptr)) {
        std::string head = "  " + command.name;
        if (!command.arguments.empty()) {
            head += " " + command.arguments;
        }
        // Pads to column 20 so the help texts line up, yet leaves at least one space after a
        // longer head: "  drag X1 Y1 X2 Y2 S" is 20 characters and grows to 21.
        head.resize(std::max<size_t>(head.size() + 1, 20), ' ');
        help += head + command.help + "\n";
    }
    return help;
}

ScriptDriver::ScriptDriver(engine::Engine& engine, std::ostream& out, double frameDelta,
                           std::function<void()> stepFrame, DriverHooks hooks)
    : engine_(engine),
      out_(out),
      frameDelta_(frameDelta),
      stepFrame_(std::move(stepFrame)),
      hooks_(std::move(hooks)) {
    // Reads the commands from hooks_, not from the parameter, which has already been moved from.
    table_ = Table(hooks_.commands, this);
    // Collects entries between two log commands; TakeLog empties the list.
    logSubscription_ = engine_.log.Subscribe(
        [this](const engine::LogEntry& entry) { logSinceLast_.push_back(entry); });
}

// The subscribed callback holds this, so it has to go before the object does.
ScriptDriver::~ScriptDriver() {
    engine_.log.Unsubscribe(logSubscription_);
}

// The stop function is optional, hence the test before the call. It is asked before each frame and
// each line, so it should be cheap.
bool ScriptDriver::Stopped() const {
    return quit_ || (stop_ && stop_());
}

void ScriptDriver::Run(std::istream& in) {
    std::string line;
    int lineNumber = 0;
    // Stopped is asked before reading, so the line after a quit is left in the stream. Blank and
    // comment lines count too, which keeps the numbers in error texts equal to those in the
    // script.
    while (!Stopped() && std::getline(in, line)) {
        RunLine(line, ++lineNumber);
    }
}

// Prints at most one answer: the handler's value or the error. A command that returns nothing
// succeeds silently.
bool ScriptDriver::RunLine(const std::string& line, int lineNumber) {
    const std::string text = StripComment(line);
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        return !Stopped();
    }
    try {
        const auto command =
            std::find_if(table_.begin(), table_.end(),
                         [&](const DriverCommand& c) { return c.name == words[0]; });
        // A row can be in the table with no function to run, for instance an extra command
        // registered without one; it is answered like an unknown name.
        if (command == table_.end() || !command->run) {
            throw DriverError{"unknown command '" + words[0] + "'"};
        }
        // The words and the rest are both taken from the text without its comment, so the two
        // views of the arguments agree.
        const DriverArgs args(engine_, std::vector<std::string>(words.begin() + 1, words.end()),
                              RestAfterFirstWord(text));
        ExpectArguments(*command, args);
        if (const std::optional<Json> answer = command->run(args)) {
            Print(*answer);
        }
    } catch (const DriverError& failure) {
        Print(Json{{"error", "line " + std::to_string(lineNumber) + ": " + failure.message}});
    }
    return !Stopped();
}

void ScriptDriver::Print(const Json& answer) {
    // An indent of -1 keeps the answer on one line. Bytes that are not valid UTF-8, perhaps from a
    // log message or a UI name, are replaced, where the default handler would throw. endl flushes,
    // so a program reading the output gets each answer at once.
    out_ << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

void ScriptDriver::Frames(long long count) {
    // While the application has a quit request no frame runs, but that alone does not end the
    // script: Stopped does not look at it, so later lines are still read and answered.
    for (long long i = 0; i < count && !engine_.application.quitRequested && !Stopped(); ++i) {
        stepFrame_();
    }
}

// The frame between the two pushes lets the game see press and release in separate frames; the
// last one lets it react to the release before the next line runs.
void ScriptDriver::Tap(glm::vec2 at) {
    engine_.input.PushPrimaryDown(at);
    Frames(1);
    engine_.input.PushPrimaryUp(at);
    Frames(1);
}

std::optional<Json> ScriptDriver::CmdFrames(const DriverArgs& args) {
    const long long count = args.Integer(0);
    if (count < 0 || count > kMaximumFrames) {
        throw DriverError{"frames takes a number from 0 to " + std::to_string(kMaximumFrames)};
    }
    Frames(count);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdWait(const DriverArgs& args) {
    Frames(FramesFor("wait", args.Number(0), frameDelta_));
    return std::nullopt;
}

// Like move and up, this only pushes the event and runs no frame; a later command has to step the
// engine.
std::optional<Json> ScriptDriver::CmdDown(const DriverArgs& args) {
    engine_.input.PushPrimaryDown(glm::vec2(args.Number(0), args.Number(1)));
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdMove(const DriverArgs& args) {
    engine_.input.PushPrimaryMove(glm::vec2(args.Number(0), args.Number(1)));
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdUp(const DriverArgs& args) {
    engine_.input.PushPrimaryUp(glm::vec2(args.Number(0), args.Number(1)));
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdTap(const DriverArgs& args) {
    Tap(glm::vec2(args.Number(0), args.Number(1)));
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdDrag(const DriverArgs& args) {
    const glm::vec2 from(args.Number(0), args.Number(1));
    const glm::vec2 to(args.Number(2), args.Number(3));
    // Worked out before the press, so a refused time leaves no pointer held down. A time of 0
    // still gets one step, which goes straight to the end point.
    const long long steps = std::max(1LL, FramesFor("drag", args.Number(4), frameDelta_));
    engine::InputState& input = engine_.input;
    input.PushPrimaryDown(from);
    Frames(1);
    for (long long i = 1; i <= steps && !Stopped(); ++i) {
        // Counting from 1 makes the last t exactly 1. For 0.1 seconds at 1/60 there are 6 steps,
        // so a drag from 0,0 to 100,50 first moves to about 16.7,8.3; with the frames for press
        // and release it takes 8 frames.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.PushPrimaryMove(from + (to - from) * t);
        Frames(1);
    }
    input.PushPrimaryUp(to);
    Frames(1);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdTapUi(const DriverArgs& args) {
    if (!hooks_.locateUi) {
        throw DriverError{"tapui is not available: this build has no UI toolkit yet"};
    }
    // Uses the rest of the line because element names may contain spaces. The point is looked up
    // when the command runs, so it reflects the layout of that moment.
    const auto centre = hooks_.locateUi(args.rest());
    if (!centre) {
        throw DriverError{"there is no active UI element named '" + args.rest() + "'"};
    }
    Tap(*centre);
    return std::nullopt;
}

namespace {

engine::KeyCode KeyNamed(const std::string& name) {
    const auto key = engine::KeyCodeFromName(name);
    if (!key) {
        throw DriverError{"unknown key name '" + name + "'"};
    }
    return *key;
}

}  // namespace

std::optional<Json> ScriptDriver::CmdKey(const DriverArgs& args) {
    // An unknown name throws here, before anything is pushed, so a bad line never leaves a key
    // held.
    const engine::KeyCode key = KeyNamed(args[0]);
    engine_.input.PushKey(key, true);
    Frames(1);
    engine_.input.PushKey(key, false);
    Frames(1);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdKeyDown(const DriverArgs& args) {
    // No matching release follows: the key stays down across later lines until a keyup names it.
    engine_.input.PushKey(KeyNamed(args[0]), true);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdKeyUp(const DriverArgs& args) {
    engine_.input.PushKey(KeyNamed(args[0]), false);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdFocus(const DriverArgs& args) {
    // Compares the text, so other spellings such as "01" or "1.0" are refused.
    if (args[0] != "0" && args[0] != "1") {
        throw DriverError{"focus takes 0 or 1"};
    }
    engine_.application.SetFocus(args[0] == "1");
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdClock(const DriverArgs& args) {
    // The move is relative to the clock as it stands, so successive clock lines add up.
    if (!engine_.wallClock.Move(args.Number(0))) {
        throw DriverError{"the clock cannot be moved by " + args[0] +
                          " seconds: it would leave the span the system clock can hold"};
    }
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdScene(const DriverArgs& args) {
    const long long index = args.Integer(0);
    // The range test comes first so that the cast to int is exact; 4294967296 would otherwise
    // usually turn into scene 0.
    if (index < 0 || index > 1000 || !engine_.scenes.Has(static_cast<int>(index))) {
        throw DriverError{"there is no scene " + args[0]};
    }
    // This is only a request; the frame that follows carries it out, so the next line already
    // finds the new scene.
    engine_.scenes.RequestLoad(static_cast<int>(index));
    Frames(1);
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdState(const DriverArgs& /*args*/) {
    Json state;
    state["frame"] = engine_.time.frameCount;
    state["time"] = engine_.time.time;
    state["realTime"] = engine_.time.realtimeSinceStartup;
    state["scene"] = engine_.scenes.activeScene;
    // The share of the window's size the 3D scene is drawn at now (adaptive or fixed).
    state["renderScale"] = engine::Renderer::Of(engine_).resolutionScale();
    // Called last, so the game's keys follow the engine's in the ordered output. Unlike ui and
    // events, state still answers when its hook is empty.
    if (hooks_.state) {
        hooks_.state(state);
    }
    return state;
}

std::optional<Json> ScriptDriver::CmdUi(const DriverArgs& /*args*/) {
    if (!hooks_.ui) {
        throw DriverError{"ui is not available: this build has no UI toolkit yet"};
    }
    return hooks_.ui();
}

std::optional<Json> ScriptDriver::CmdLog(const DriverArgs& /*args*/) {
    return TakeLog();
}

std::optional<Json> ScriptDriver::CmdEvents(const DriverArgs& /*args*/) {
    if (!hooks_.events) {
        throw DriverError{"events is not available: this build records no outside calls yet"};
    }
    return hooks_.events();
}

std::optional<Json> ScriptDriver::CmdScreenshot(const DriverArgs& args) {
    if (!hooks_.screenshot) {
        throw DriverError{"screenshot is not available: there is no window to read"};
    }
    // A returned text means failure and becomes the line's error; success prints nothing.
    if (auto error = hooks_.screenshot(args.rest())) {
        throw DriverError{*error};
    }
    return std::nullopt;
}

std::optional<Json> ScriptDriver::CmdQuit(const DriverArgs& /*args*/) {
    // Only sets the flag; RunLine then returns false and Run reads no further line.
    quit_ = true;
    return std::nullopt;
}

Json ScriptDriver::TakeLog() {
    // Starts as an array so that an empty log prints as [] and not as null.
    Json entries = Json::array();
    for (const engine::LogEntry& entry : logSinceLast_) {
        Json item;
        item["type"] = engine::LogTypeName(entry.type);
        item["message"] = entry.message;
        if (!entry.context.empty()) {
            item["context"] = entry.context;
        }
        item["frame"] = entry.frame;
        entries.push_back(std::move(item));
    }
    // Each entry is handed out once; a second log straight after the first answers an empty list.
    logSinceLast_.clear();
    return Json{{"log", std::move(entries)}};
}

}  // namespace app
