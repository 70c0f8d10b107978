#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
class Engine;
}

namespace app {

using Json = nlohmann::ordered_json;

// Thrown by a command's handler: the line answers {"error": "line N: <message>"}.
struct DriverError {
    std::string message;
};

// The words of one driver line after the command's name, the whole rest of the line, and the
// engine the driver runs.
class DriverArgs {
public:
    DriverArgs(engine::Engine& engine, std::vector<std::string> words, std::string rest)
        : engine_(engine), words_(std::move(words)), rest_(std::move(rest)) {}

    engine::Engine& engine() const { return engine_; }
    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t index) const { return words_.at(index); }
    // Everything after the name, trimmed: for arguments that may hold spaces (UI names).
    const std::string& rest() const { return rest_; }
    // The word at `index` as a finite number / a whole number; a DriverError otherwise.
    double Number(size_t index) const;
    long long Integer(size_t index) const;

private:
    engine::Engine& engine_;
    std::vector<std::string> words_;
    std::string rest_;
};

// One line of the driver's command table. The help of `--help` and the checks of the argument
// count are made from these, so they cannot drift from what runs.
struct DriverCommand {
    // `arguments` takes the rest of the line as one argument of at least one word.
    static constexpr int kRestOfLine = -1;

    std::string name;
    std::string arguments;  // the shape shown in the help ("X Y"); empty when it takes none
    int count = 0;          // words after the name, or kRestOfLine
    std::string help;
    // Runs the command; what it returns is printed as the line's answer. Throws DriverError.
    std::function<std::optional<Json>(const DriverArgs& args)> run;
};

// What the layers above the engine core add to the driver. A hook left empty makes its command
// answer an error line saying the part is not there.
struct DriverHooks {
    std::function<void(Json& state)> state;  // adds the game's keys to the `state` snapshot
    std::function<Json()> ui;
    // The screen point at the centre of the active UI element called `name`; nothing when there
    // is none. `tapui` taps there through the real input path.
    std::function<std::optional<glm::vec2>(const std::string& name)> locateUi;
    std::function<Json()> events;
    // Returns an error text, or nothing when it worked.
    std::function<std::optional<std::string>(const std::string& file)> screenshot;
    // The game's own commands, added to the table; one named like a built-in one replaces it.
    std::vector<DriverCommand> commands;
};

// Runs driver commands, one per line, against a running engine, printing each answer as one line
// of JSON. A line it cannot run answers {"error": "line N: …"} and the run goes on.
class ScriptDriver {
public:
    // `stepFrame` runs one whole frame (poll, step, present) of `frameDelta` seconds.
    ScriptDriver(engine::Engine& engine, std::ostream& out, double frameDelta,
                 std::function<void()> stepFrame, DriverHooks hooks = {});
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // The run ends before the next frame, or the next line, once `stop` answers true (an
    // interrupt or termination signal, say).
    void StopWhen(std::function<bool()> stop) { stop_ = std::move(stop); }

    // Runs one line; false once `quit` has run or the run was stopped.
    bool RunLine(const std::string& line, int lineNumber);
    // Runs every line of `in` until its end, `quit` or a stop.
    void Run(std::istream& in);

    // One line per command of the table made of the built-in commands and `extra`.
    static std::string CommandHelp(const std::vector<DriverCommand>& extra);

private:
    using Handler = std::optional<Json> (ScriptDriver::*)(const DriverArgs&);
    struct BuiltIn {
        const char* name = nullptr;
        const char* arguments = nullptr;
        int count = 0;
        const char* help = nullptr;
        Handler run = nullptr;              // null for a command the game's hooks provide
        const char* unavailable = nullptr;  // the error text while they do not
    };
    static const std::vector<BuiltIn>& BuiltIns();
    static std::vector<DriverCommand> Table(const std::vector<DriverCommand>& extra,
                                            ScriptDriver* driver);

    bool Stopped() const;
    void Frames(long long count);
    void Tap(glm::vec2 at);
    void Print(const Json& answer);
    Json TakeLog();

    std::optional<Json> CmdFrames(const DriverArgs& args);
    std::optional<Json> CmdWait(const DriverArgs& args);
    std::optional<Json> CmdDown(const DriverArgs& args);
    std::optional<Json> CmdMove(const DriverArgs& args);
    std::optional<Json> CmdUp(const DriverArgs& args);
    std::optional<Json> CmdTap(const DriverArgs& args);
    std::optional<Json> CmdDrag(const DriverArgs& args);
    std::optional<Json> CmdTapUi(const DriverArgs& args);
    std::optional<Json> CmdKey(const DriverArgs& args);
    std::optional<Json> CmdKeyDown(const DriverArgs& args);
    std::optional<Json> CmdKeyUp(const DriverArgs& args);
    std::optional<Json> CmdFocus(const DriverArgs& args);
    std::optional<Json> CmdClock(const DriverArgs& args);
    std::optional<Json> CmdScene(const DriverArgs& args);
    std::optional<Json> CmdState(const DriverArgs& args);
    std::optional<Json> CmdUi(const DriverArgs& args);
    std::optional<Json> CmdLog(const DriverArgs& args);
    std::optional<Json> CmdEvents(const DriverArgs& args);
    std::optional<Json> CmdScreenshot(const DriverArgs& args);
    std::optional<Json> CmdQuit(const DriverArgs& args);

    engine::Engine& engine_;
    std::ostream& out_;
    double frameDelta_;
    std::function<void()> stepFrame_;
    DriverHooks hooks_;
    std::vector<DriverCommand> table_;
    std::function<bool()> stop_;
    std::vector<engine::LogEntry> logSinceLast_;
    int logSubscription_ = 0;
    bool quit_ = false;
};

}  // namespace app
