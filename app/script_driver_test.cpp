/*
 * Plays short scripts through a ScriptDriver on a live engine, then checks the printed JSON and
 * what a component in the scene noticed. The fixture's Run helper makes a new driver for each
 * call, while the engine and the watching component last for the whole test. Frame count, clock
 * and recorded input therefore carry over from one call to the next, but hooks and uncollected log
 * entries do not. Commands that succeed without an answer print nothing, so the number of lines is
 * itself part of what is tested.
 */
#include "app/script_driver.h"

#include <sstream>

#include <gmock/gmock.h>

#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts what the driver's input reaches, frame by frame.
struct PointerWatch : engine::Behaviour {
    // Events in the order the frames showed them, across all Run calls of one test.
    std::vector<std::string> seen;
    // Looks at the per-frame down and up flags, so a press is noted only if a frame ran after it
    // was pushed. Moves are not recorded.
    void Update() override {
        const glm::vec3 p = engine::Input::mousePosition();
        const std::string at =
            std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (engine::Input::GetMouseButtonDown(0)) {
            seen.push_back("down " + at);
        }
        if (engine::Input::GetMouseButtonUp(0)) {
            seen.push_back("up " + at);
        }
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
            seen.push_back("space");
        }
    }
};

class ScriptDriverTest : public engine::testing::EngineTest {
protected:
    ScriptDriverTest() {
        engine.scenes.Register(0, {"Entry", [] {}});
        // Logs one entry when built, which gives the log test something known to find.
        engine.scenes.Register(1, {"Game", [] { engine::Log::Info("game scene built"); }});
        engine.scenes.LoadNow(0);
        // Made after scene 0 is loaded and then kept across loads, so the pointer stays valid when
        // a script switches to scene 1.
        watch = engine::GameObject::Create("Watch")->AddComponent<PointerWatch>();
        engine::DontDestroyOnLoad(watch->gameObject());
    }

    // Runs the script and returns the printed lines parsed as JSON.
    std::vector<Json> Run(const std::string& script, DriverHooks hooks = {}) {
        std::ostringstream out;
        // The step length is given twice, to the driver and to the engine, and the two must agree
        // for wait to cover the time it names.
        ScriptDriver driver(
            engine, out, 1.0 / 60, [this] { engine.Step(1.0 / 60); }, std::move(hooks));
        std::istringstream in(script);
        driver.Run(in);
        std::vector<Json> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) {
            // The parse throws on a line that is not a complete JSON value, so each test using
            // this helper also checks that an answer fits on one line.
            lines.push_back(Json::parse(line));
        }
        return lines;
    }

    PointerWatch* watch = nullptr;
};

TEST_F(ScriptDriverTest, StateReportsFramesTimeAndScene) {
    // Only the two state lines answer. By the second one, 3 frames, 30 from half a second at 1/60
    // and 1 from the scene load have run.
    const auto lines = Run("frames 3\nstate\nwait 0.5\nscene 1\nstate\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), 3.0 / 60);
    EXPECT_EQ(lines[0]["scene"], 0);
    EXPECT_EQ(lines[1]["frame"], 3 + 30 + 1);
    EXPECT_EQ(lines[1]["scene"], 1);
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items()) {
        keys.push_back(key);
    }
    // The order matters too: the keys must appear as the driver inserted them.
    EXPECT_THAT(keys, ElementsAre("frame", "time", "realTime", "scene", "renderScale"));
    // The scale the 3D scene is drawn at, fixed or adaptive.
    EXPECT_DOUBLE_EQ(lines[0]["renderScale"].get<double>(), 1.0);
    // 0.75 has an exact float value, so comparing it as a double below holds.
    engine::Renderer::Of(engine).SetResolutionScale(0.75f);
    EXPECT_DOUBLE_EQ(Run("state\n")[0]["renderScale"].get<double>(), 0.75);
}

TEST_F(ScriptDriverTest, BadLinesAnswerOneErrorNamingTheLineAndTheRunGoesOn) {
    const char* script =
        "jump\n"              // 1 unknown command
        "frames\n"            // 2 missing number
        "frames two\n"        // 3 malformed number
        "tap 1\n"             // 4 too few numbers
        "key hyperspace\n"    // 5 unknown key
        "focus 2\n"           // 6 not 0 or 1
        "scene 7\n"           // 7 no such scene
        "wait -1\n"           // 8 negative time
        "tap 1 nan\n"         // 9 not a number
        "ui\n"                // 10 part not there yet
        "screenshot x.png\n"  // 11 headless
        "  # a comment\n"
        "\n"
        "frames 1 # trailing comment\n"
        "state\n";
    const auto lines = Run(script);
    // Eleven errors and the final state; the comment line, the blank line and the successful
    // frames line add nothing.
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lines[static_cast<size_t>(i)].contains("error"));
        EXPECT_THAT(lines[static_cast<size_t>(i)]["error"].get<std::string>(),
                    HasSubstr("line " + std::to_string(i + 1) + ":"));
    }
    // Just the one good frames line stepped the engine, so none of the refused lines ran a frame.
    EXPECT_EQ(lines[11]["frame"], 1);
}

TEST_F(ScriptDriverTest, PointerCommandsGoThroughTheInputState) {
    // The drag makes 6 moves between press and release; the watch sees only its two ends, and the
    // release must be at the end point.
    Run("tap 10 20\ndrag 0 0 100 50 0.1\nkey space\n");
    EXPECT_THAT(watch->seen,
                ElementsAre("down 10,20", "up 10,20", "down 0,0", "up 100,50", "space"));
}

TEST_F(ScriptDriverTest, LogAnswersTheEntriesSinceTheLastLog) {
    // The first log takes the entry, so the second has to answer an empty list.
    const auto lines = Run("scene 1\nlog\nlog\n");
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0]["log"].size(), 1u);
    EXPECT_EQ(lines[0]["log"][0]["message"], "game scene built");
    EXPECT_EQ(lines[0]["log"][0]["type"], "info");
    EXPECT_TRUE(lines[1]["log"].empty());
}

TEST_F(ScriptDriverTest, QuitEndsTheRunAndHooksAnswerTheirCommands) {
    DriverHooks hooks;
    hooks.state = [](Json& state) { state["money"] = 200; };
    hooks.locateUi = [](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "Play Button") {
            return glm::vec2(30, 40);
        }
        return std::nullopt;
    };
    // Two answers come from five lines: the tap on the button is silent, the unknown name gives an
    // error, the first state answers, and the state after quit is never read. The button's name
    // holds a space, so it must reach the hook as the whole rest of the line.
    const auto lines = Run("tapui Play Button\ntapui Nothing\nstate\nquit\nstate\n", hooks);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0]["error"].get<std::string>(), HasSubstr("'Nothing'"));
    EXPECT_EQ(lines[1]["money"], 200);
    EXPECT_THAT(watch->seen, ElementsAre("down 30,40", "up 30,40"));
}

TEST_F(ScriptDriverTest, TimeTakingCommandsAreBounded) {
    // 1e12 seconds would be 6e13 frames, far over the limit of 10 million. 99999999999 parses as a
    // whole number and is refused by the range check of frames.
    const auto lines =
        Run("wait 1e12\ndrag 0 0 1 1 1e12\ndrag 0 0 1 1 -1\nframes 99999999999\nstate\n");
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].contains("error"));
    }
    EXPECT_EQ(lines[4]["frame"], 0);
    EXPECT_TRUE(watch->seen.empty());  // a refused drag presses nothing
}

TEST_F(ScriptDriverTest, TheGamesCommandsJoinTheTableAndReplaceTheirPlaceholders) {
    DriverHooks hooks;
    std::vector<std::string> built;
    // Has the name of a built-in placeholder, so it must take that row over.
    hooks.commands.push_back({"build", "D B", 2, "put a building on the platform",
                              [&](const DriverArgs& args) -> std::optional<Json> {
                                  built.push_back(args[0] + "_" + args[1]);
                                  return std::nullopt;
                              }});
    hooks.commands.push_back({"echo", "TEXT", DriverCommand::kRestOfLine, "answer the text",
                              [](const DriverArgs& args) -> std::optional<Json> {
                                  return Json{{"echo", args.rest()}};
                              }});
    // Without the hooks the placeholder row still answers, with its own error text.
    const auto withoutHooks = Run("build 1 4\n");
    ASSERT_EQ(withoutHooks.size(), 1u);
    EXPECT_THAT(withoutHooks[0]["error"].get<std::string>(), HasSubstr("not available"));

    const auto lines = Run("build 1 4\nbuild 1\necho two  words\necho\n", hooks);
    // One entry only: "build 1" is refused by the argument count before the handler is called.
    EXPECT_EQ(built, std::vector<std::string>{"1_4"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0]["error"].get<std::string>(), HasSubstr("build takes D B"));
    EXPECT_EQ(lines[1]["echo"], "two  words");
    EXPECT_THAT(lines[2]["error"].get<std::string>(), HasSubstr("echo takes TEXT"));

    const std::string help = ScriptDriver::CommandHelp(hooks.commands);
    EXPECT_THAT(help, HasSubstr("  build D B"));
    EXPECT_THAT(help, HasSubstr("  echo TEXT"));
    // First and last match are at the same place, so the help holds the row once.
    EXPECT_EQ(help.find("  build D B"), help.rfind("  build D B"));  // replaced, not doubled
}

TEST_F(ScriptDriverTest, AStopRequestEndsTheRunAtTheNextFrame) {
    std::ostringstream out;
    ScriptDriver driver(engine, out, 1.0 / 60, [this] { engine.Step(1.0 / 60); });
    // Turns true in the middle of the wait, which asks for 6000 frames, so the run must break off
    // inside a command and not just between lines.
    driver.StopWhen([this] { return engine.time.frameCount >= 5; });
    std::istringstream in("wait 100\nstate\n");
    driver.Run(in);
    EXPECT_EQ(engine.time.frameCount, 5);
    EXPECT_TRUE(out.str().empty());  // the line after the stop never ran
}

TEST_F(ScriptDriverTest, ClockAndFocusReachTheEngine) {
    bool focus = true;
    engine.application.focusChanged.AddListener([&](bool f) { focus = f; });
    const double before = engine.wallClock.offsetSeconds();
    Run("clock 3600\nclock -600\nfocus 0\n");
    // The moves add up: 3600 - 600 = 3000.
    EXPECT_DOUBLE_EQ(engine.wallClock.offsetSeconds() - before, 3000);
    EXPECT_FALSE(focus);
}

// Some 292 years either side of 1970 is all the system clock holds; moves past what is left are
// refused whole, and the clock still tells the time.
TEST_F(ScriptDriverTest, ClockMovesTheClockCannotHoldAreRefused) {
    const double before = engine.wallClock.offsetSeconds();
    const auto lines = Run("clock 1e10\nclock -9.3e9\nclock 3e9\nclock 3e9\n");
    // Three errors from four lines: one of the 3e9 moves is accepted, and the offset below shows
    // that the refused ones left no partial shift.
    ASSERT_EQ(lines.size(), 3u);
    for (const Json& line : lines) {
        EXPECT_NE(line["error"].get<std::string>().find("cannot be moved"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(engine.wallClock.offsetSeconds() - before, 3e9);
    EXPECT_GT(engine::WallClock::UnixSeconds(), 4e9);
}

}  // namespace
}  // namespace app
