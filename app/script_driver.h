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

// What the layers above the engine core add to the driver. A hook left empty makes its command
// answer an error line saying the part is not there.
struct DriverHooks {
    std::function<void(Json& state)> state;  // adds the game's keys to the `state` snapshot
    std::function<Json()> ui;
    // The screen point at the centre of the active UI element called `name`; nothing when there
    // is none. `tapui` taps there through the real input path.
    std::function<std::optional<glm::vec2>(const std::string& name)> locateUi;
    // Each returns an error text, or nothing when it worked.
    std::function<Json()> events;
    std::function<std::optional<std::string>(const std::string& mode)> ads;
    std::function<std::optional<std::string>(const std::string& file)> screenshot;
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

    // Runs one line; false once `quit` has run.
    bool RunLine(const std::string& line, int lineNumber);
    // Runs every line of `in` until its end or `quit`.
    void Run(std::istream& in);

private:
    using Words = std::vector<std::string>;
    struct Failure {
        std::string message;
    };

    void Execute(const Words& words, const std::string& rest);
    void Frames(long long count);
    void Tap(glm::vec2 at);
    void Drag(float x1, float y1, float x2, float y2, float seconds);
    void Print(const Json& answer);
    Json State() const;
    Json TakeLog();

    static double Number(const Words& words, size_t index);
    static long long Integer(const Words& words, size_t index);
    static void ExpectArguments(const Words& words, size_t count, const char* shape);

    engine::Engine& engine_;
    std::ostream& out_;
    double frameDelta_;
    std::function<void()> stepFrame_;
    DriverHooks hooks_;
    std::vector<engine::LogEntry> logSinceLast_;
    int logSubscription_ = 0;
    bool quit_ = false;
};

}  // namespace app
