// The accessibility options and keyboard play through the binary, as a player meets them: each
// option kept across a restart, the corner buttons on the other side, the haptics' strength,
// and a building washed and sold with the keyboard alone.
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using testing_support::Answers;
using testing_support::GameRun;
using testing_support::RunGame;

class AccessibilityScenarioTest : public testing_support::GameBinaryTest {
protected:
    GameRun Play(const std::string& script) {
        std::ofstream(folder / "play.txt") << script;
        return RunGame("--headless --seed 5 " + DataDir() + " --script " +
                       (folder / "play.txt").string());
    }
    static Json Screen(const Json& state, const std::string& kind) {
        for (const Json& screen : state["screens"]) {
            if (screen.contains(kind)) {
                return screen[kind];
            }
        }
        return Json();
    }
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
    };
    static Rect RectOf(const Json& ui, const std::string& name) {
        for (const Json& element : ui["ui"]) {
            if (element["name"] == name) {
                const Json& r = element["rect"];
                return {r["x"], r["y"], r["w"], r["h"]};
            }
        }
        ADD_FAILURE() << "no " << name;
        return {};
    }
};

// Each option set once, and the next run finds it in the record and on the panel's second page.
TEST_F(AccessibilityScenarioTest, EachOptionIsStoredAndSurvivesARestart) {
    struct Case {
        const char* option;
        const char* value;
        const char* key;  // in state.settings and on the panel
        Json stored;
        Json shown;
    };
    const std::vector<Case> cases = {
        {"leftHanded", "on", "leftHanded", true, 1.0},
        {"colorSafeBar", "on", "colorSafeBar", true, 1.0},
        {"reducedMotion", "on", "reducedMotion", true, 1.0},
        {"largerText", "on", "largerText", true, 1.0},
        {"haptics", "light", "haptics", "light", "light"},
    };
    std::string set = "frames 1\n";
    for (const Case& c : cases) {
        set += std::string("option ") + c.option + " " + c.value + "\n";
    }
    ASSERT_EQ(Play(set + "quit\n").status, 0);

    const GameRun again = Play(
        "wait 2\nstate\ntapui OptionsButton\nwait 0.6\ntapui OptionsMoreButton\nframes 2\n"
        "state\nquit\n");
    ASSERT_EQ(again.status, 0);
    EXPECT_TRUE(Answers(again, "error").empty());
    const std::vector<Json> states = Answers(again, "frame");
    ASSERT_EQ(states.size(), 2u);
    const Json panel = Screen(states[1], "options");
    EXPECT_EQ(panel["page"], 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(states[0]["settings"][c.key], c.stored);
        EXPECT_EQ(panel[c.key], c.shown);
    }
    EXPECT_EQ(states[0]["settings"]["vibrate"], true);  // light is a strength, not off
}

// The cash and the options trade corners, mirrored about the screen's middle, from the moment
// the option is set and at the next start.
TEST_F(AccessibilityScenarioTest, LeftHandedMirrorsTheCornerButtonsAcrossARestart) {
    const GameRun first = Play("frames 2\nui\noption leftHanded on\nframes 1\nui\nquit\n");
    ASSERT_EQ(first.status, 0);
    const std::vector<Json> uis = Answers(first, "ui");
    ASSERT_EQ(uis.size(), 2u);
    const GameRun second = Play("frames 2\nui\nquit\n");
    const std::vector<Json> later = Answers(second, "ui");
    ASSERT_EQ(later.size(), 1u);
    const float width = RectOf(uis[0], "Canvas").w;
    ASSERT_GT(width, 0);
    for (const char* name : {"TimedCashButton", "OptionsButton"}) {
        SCOPED_TRACE(name);
        const Rect right = RectOf(uis[0], name);
        for (const Json* ui : {&uis[1], &later[0]}) {
            const Rect left = RectOf(*ui, name);
            EXPECT_NEAR(left.x, width - right.x - right.w, 1);
            EXPECT_NEAR(left.y, right.y, 1);
            EXPECT_NEAR(left.w, right.w, 1);
        }
    }
}

// A held finger ticks the vibration at the chosen strength: its strongest amplitude is the
// pattern's (65) at normal, well under half of it light, and nothing at all off.
TEST_F(AccessibilityScenarioTest, HapticsPlayAtTheChosenStrength) {
    struct Case {
        const char* choice;
        int amplitude;  // 0: no haptics
    };
    const Case cases[] = {{"normal", 65}, {"light", 26}, {"off", 0}};
    std::string script = "frames 2\nevents\n";
    for (const Case& c : cases) {
        script += std::string("option haptics ") + c.choice +
                  "\ndown 270 300\nframes 4\nup 270 300\nframes 1\nevents\n";
    }
    const GameRun run = Play(script + "quit\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Json> events = Answers(run, "events");
    ASSERT_EQ(events.size(), 4u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].choice);
        int ticks = 0;
        for (const Json& event : events[i + 1]["events"]) {
            if (event.contains("haptic")) {
                ++ticks;
                EXPECT_EQ(event["amplitude"], cases[i].amplitude);
            }
        }
        EXPECT_EQ(ticks > 0, cases[i].amplitude > 0);
    }
}

// The ringed button: the tappable element whose centre is the keyboard ring's.
std::string Ringed(const Json& ui) {
    const Json* ring = nullptr;
    for (const Json& element : ui["ui"]) {
        if (element["name"] == "KeyboardFocusRing") {
            ring = &element["rect"];
        }
    }
    if (!ring) {
        return "";
    }
    auto centre = [](const Json& r) {
        return std::pair(r["x"].get<float>() + r["w"].get<float>() / 2,
                         r["y"].get<float>() + r["h"].get<float>() / 2);
    };
    const auto [x, y] = centre(*ring);
    for (const Json& element : ui["ui"]) {
        const bool tappable = element["kind"] == "Button" || element["kind"] == "TapReceiver";
        const auto [ex, ey] = centre(element["rect"]);
        if (tappable && std::abs(ex - x) < 2 && std::abs(ey - y) < 2) {
            return element["name"];
        }
    }
    return "";
}

class KeyboardScenarioTest : public AccessibilityScenarioTest {
protected:
    KeyboardScenarioTest() { acceptTerms = false; }

    // Steers the nozzle with the arrow keys alone: to the lower left, then `passes` times across
    // the building and back in up-and-down strokes a little apart.
    static std::string KeySweep(int passes) {
        std::string script =
            "keydown left\nwait 2\nkeyup left\nkeydown down\nwait 1.5\nkeyup down\n";
        for (int pass = 0; pass < passes; ++pass) {
            const char* side = pass % 2 == 0 ? "right" : "left";
            for (int stroke = 0; stroke < 14; ++stroke) {
                const char* way = stroke % 2 == 0 ? "up" : "down";
                script += fmt::format("keydown {0}\nwait 0.9\nkeyup {0}\n", way);
                script += fmt::format("keydown {0}\nwait 0.1\nkeyup {0}\n", side);
            }
        }
        return script;
    }
};

// From the terms to the sale without a pointer: Tab rings the buttons in reading order, Enter
// presses the ringed one, and the arrow keys wash the house.
TEST_F(KeyboardScenarioTest, TheKeyboardAloneAcceptsTheTermsWashesTheHouseAndSellsIt) {
    const GameRun run =
        Play("frames 1\nkey tab\nui\nkey tab\nui\nkey return\nwait 2.5\nstate\n" + KeySweep(3) +
             "state\nwait 2\nkey tab\nkey tab\nkey tab\nui\nkey return\nwait 4\n"
             "state\nkey tab\nkey tab\nkey tab\nkey tab\nui\nkey return\nwait 4\n"
             "state\nevents\nquit\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(Answers(run, "error").empty());
    const std::vector<Json> uis = Answers(run, "ui");
    const std::vector<Json> states = Answers(run, "frame");
    ASSERT_EQ(uis.size(), 4u);
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(Ringed(uis[0]), "TermsLink");  // above the accept button
    EXPECT_EQ(Ringed(uis[1]), "TermsAcceptButton");
    EXPECT_EQ(states[0]["termsOfUseAccepted"], true);
    EXPECT_EQ(states[0]["scene"], 1);
    EXPECT_EQ(states[1]["cleaningState"], "Clear");
    // The corner buttons come first, then the offer's.
    EXPECT_EQ(Ringed(uis[2]), "OfferAcceptButton");
    EXPECT_EQ(Screen(states[2], "offer")["summary"], true);
    EXPECT_EQ(Ringed(uis[3]), "OfferNoThanksButton");
    const int profit = Screen(states[2], "offer")["profit"];
    EXPECT_EQ(states[3]["money"], 200 + profit);
    EXPECT_EQ(states[3]["cleanHouses"], Json::array({"1_1"}));
    const std::vector<Json> events = Answers(run, "events");
    for (const Json& event : events.at(0)["events"]) {
        EXPECT_FALSE(event.contains("link")) << event;  // Tab passed the terms' link by
    }
}

}  // namespace
