#include "app/script_driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/engine.h"

namespace app {

namespace {
// A script asking for more than this many frames at once is almost surely a typo.
constexpr long long kMaximumFrames = 10'000'000;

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
    const size_t end = rest.find_last_not_of(" \t\r");
    return rest.substr(begin, end - begin + 1);
}

std::string StripComment(const std::string& line) {
    const size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}
}  // namespace

ScriptDriver::ScriptDriver(engine::Engine& engine, std::ostream& out, double frameDelta,
                           std::function<void()> stepFrame, DriverHooks hooks)
    : engine_(engine),
      out_(out),
      frameDelta_(frameDelta),
      stepFrame_(std::move(stepFrame)),
      hooks_(std::move(hooks)) {
    logSubscription_ = engine_.log.Subscribe(
        [this](const engine::LogEntry& entry) { logSinceLast_.push_back(entry); });
}

ScriptDriver::~ScriptDriver() {
    engine_.log.Unsubscribe(logSubscription_);
}

void ScriptDriver::Run(std::istream& in) {
    std::string line;
    int lineNumber = 0;
    while (!quit_ && std::getline(in, line)) {
        RunLine(line, ++lineNumber);
    }
}

bool ScriptDriver::RunLine(const std::string& line, int lineNumber) {
    const std::string text = StripComment(line);
    std::istringstream in(text);
    Words words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        return !quit_;
    }
    try {
        Execute(words, RestAfterFirstWord(text));
    } catch (const Failure& failure) {
        Print(Json{{"error", "line " + std::to_string(lineNumber) + ": " + failure.message}});
    }
    return !quit_;
}

double ScriptDriver::Number(const Words& words, size_t index) {
    const std::string& word = words.at(index);
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        throw Failure{"'" + word + "' is not a number"};
    }
    return value;
}

long long ScriptDriver::Integer(const Words& words, size_t index) {
    const std::string& word = words.at(index);
    long long value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        throw Failure{"'" + word + "' is not a whole number"};
    }
    return value;
}

void ScriptDriver::ExpectArguments(const Words& words, size_t count, const char* shape) {
    if (words.size() != count + 1) {
        throw Failure{words[0] + " takes " + shape};
    }
}

void ScriptDriver::Print(const Json& answer) {
    out_ << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

void ScriptDriver::Frames(long long count) {
    for (long long i = 0; i < count && !engine_.application.quitRequested; ++i) {
        stepFrame_();
    }
}

void ScriptDriver::Tap(glm::vec2 at) {
    engine_.input.PushPrimaryDown(at);
    Frames(1);
    engine_.input.PushPrimaryUp(at);
    Frames(1);
}

void ScriptDriver::Drag(float x1, float y1, float x2, float y2, float seconds) {
    engine::InputState& input = engine_.input;
    input.PushPrimaryDown({x1, y1});
    Frames(1);
    const long long steps = std::max(1LL, std::llround(seconds / frameDelta_));
    for (long long i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.PushPrimaryMove({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        Frames(1);
    }
    input.PushPrimaryUp({x2, y2});
    Frames(1);
}

void ScriptDriver::Execute(const Words& words, const std::string& rest) {
    const std::string& command = words[0];
    engine::InputState& input = engine_.input;

    if (command == "frames") {
        ExpectArguments(words, 1, "a number of frames");
        const long long count = Integer(words, 1);
        if (count < 0 || count > kMaximumFrames) {
            throw Failure{"frames takes a number from 0 to " + std::to_string(kMaximumFrames)};
        }
        Frames(count);
    } else if (command == "wait") {
        ExpectArguments(words, 1, "a number of seconds");
        const double seconds = Number(words, 1);
        if (seconds < 0 || seconds / frameDelta_ > static_cast<double>(kMaximumFrames)) {
            throw Failure{"wait takes a number of seconds that is not negative"};
        }
        Frames(std::llround(seconds / frameDelta_));
    } else if (command == "down" || command == "move" || command == "up") {
        ExpectArguments(words, 2, "two numbers, X and Y");
        const glm::vec2 at(Number(words, 1), Number(words, 2));
        if (command == "down") {
            input.PushPrimaryDown(at);
        } else if (command == "move") {
            input.PushPrimaryMove(at);
        } else {
            input.PushPrimaryUp(at);
        }
    } else if (command == "tap") {
        ExpectArguments(words, 2, "two numbers, X and Y");
        Tap(glm::vec2(Number(words, 1), Number(words, 2)));
    } else if (command == "drag") {
        ExpectArguments(words, 5, "five numbers, X1 Y1 X2 Y2 and seconds");
        const double seconds = Number(words, 5);
        if (seconds < 0) {
            throw Failure{"drag takes a number of seconds that is not negative"};
        }
        Drag(static_cast<float>(Number(words, 1)), static_cast<float>(Number(words, 2)),
             static_cast<float>(Number(words, 3)), static_cast<float>(Number(words, 4)),
             static_cast<float>(seconds));
    } else if (command == "key") {
        ExpectArguments(words, 1, "a key name");
        const auto key = engine::KeyCodeFromName(words[1]);
        if (!key) {
            throw Failure{"unknown key name '" + words[1] + "'"};
        }
        input.PushKey(*key, true);
        Frames(1);
        input.PushKey(*key, false);
        Frames(1);
    } else if (command == "focus") {
        ExpectArguments(words, 1, "0 or 1");
        if (words[1] != "0" && words[1] != "1") {
            throw Failure{"focus takes 0 or 1"};
        }
        engine_.application.SetFocus(words[1] == "1");
    } else if (command == "clock") {
        ExpectArguments(words, 1, "a number of seconds");
        engine_.wallClock.Move(Number(words, 1));
    } else if (command == "scene") {
        ExpectArguments(words, 1, "a build index");
        const long long index = Integer(words, 1);
        if (index < 0 || index > 1000 || !engine_.scenes.Has(static_cast<int>(index))) {
            throw Failure{"there is no scene " + words[1]};
        }
        engine_.scenes.RequestLoad(static_cast<int>(index));
        Frames(1);
    } else if (command == "state") {
        ExpectArguments(words, 0, "no arguments");
        Print(State());
    } else if (command == "log") {
        ExpectArguments(words, 0, "no arguments");
        Print(TakeLog());
    } else if (command == "quit") {
        ExpectArguments(words, 0, "no arguments");
        quit_ = true;
    } else if (command == "ui") {
        ExpectArguments(words, 0, "no arguments");
        if (!hooks_.ui) {
            throw Failure{"ui is not available: this build has no UI toolkit yet"};
        }
        Print(hooks_.ui());
    } else if (command == "events") {
        ExpectArguments(words, 0, "no arguments");
        if (!hooks_.events) {
            throw Failure{"events is not available: this build records no outside calls yet"};
        }
        Print(hooks_.events());
    } else if (command == "tapui") {
        if (rest.empty()) {
            throw Failure{"tapui takes the name of a UI element"};
        }
        if (!hooks_.locateUi) {
            throw Failure{"tapui is not available: this build has no UI toolkit yet"};
        }
        const auto centre = hooks_.locateUi(rest);
        if (!centre) {
            throw Failure{"there is no active UI element named '" + rest + "'"};
        }
        Tap(*centre);
    } else if (command == "ads" || command == "screenshot") {
        if (rest.empty()) {
            throw Failure{command + " takes one argument"};
        }
        const auto& hook = command == "ads" ? hooks_.ads : hooks_.screenshot;
        if (!hook) {
            throw Failure{command == "ads"
                              ? "ads is not available: this build has no advert network yet"
                              : "screenshot is not available: there is no window to read"};
        }
        if (auto error = hook(rest)) {
            throw Failure{*error};
        }
    } else {
        throw Failure{"unknown command '" + command + "'"};
    }
}

Json ScriptDriver::State() const {
    Json state;
    state["frame"] = engine_.time.frameCount;
    state["time"] = engine_.time.time;
    state["realTime"] = engine_.time.realtimeSinceStartup;
    state["scene"] = engine_.scenes.activeScene;
    if (hooks_.state) {
        hooks_.state(state);
    }
    return state;
}

Json ScriptDriver::TakeLog() {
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
    logSinceLast_.clear();
    return Json{{"log", std::move(entries)}};
}

}  // namespace app
