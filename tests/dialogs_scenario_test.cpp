// The screens around the loop, played through the binary: the terms on a first run, the timed
// cash across a restart, and the options switching the sound off.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using testing_support::Answers;
using testing_support::GameRun;
using testing_support::RunGame;

class DialogsScenarioTest : public testing_support::GameBinaryTest {
protected:
    GameRun Play(const std::string& script) {
        std::ofstream(folder / "play.txt") << script;
        return RunGame("--headless --seed 5 " + DataDir() + " --script " +
                       (folder / "play.txt").string());
    }
    static bool HasScreen(const Json& state, const std::string& kind) {
        for (const Json& screen : state["screens"]) {
            if (screen.contains(kind)) {
                return true;
            }
        }
        return false;
    }
    static Json Element(const Json& ui, const std::string& name) {
        for (const Json& element : ui["ui"]) {
            if (element["name"] == name) {
                return element;
            }
        }
        return Json();
    }
    static int Sounds(const Json& events) {
        int n = 0;
        for (const Json& event : events["events"]) {
            n += event.contains("sound") ? 1 : 0;
        }
        return n;
    }
};

class FirstRunScenarioTest : public DialogsScenarioTest {
protected:
    FirstRunScenarioTest() { acceptTerms = false; }
};

TEST_F(FirstRunScenarioTest, TheTermsAreAcceptedOnceAndTheNextRunStartsInTheGame) {
    const GameRun first =
        Play("frames 1\nstate\ntapui TermsLink\nevents\ntapui TermsAcceptButton\nwait 2\nstate\n");
    ASSERT_EQ(first.status, 0);
    const std::vector<Json> states = Answers(first, "frame");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["scene"], 0);
    EXPECT_TRUE(HasScreen(states[0], "terms")) << states[0].dump();
    const std::vector<Json> events = Answers(first, "events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0].dump(), ::testing::HasSubstr("{\"link\":\"https://"));
    EXPECT_EQ(states[1]["scene"], 1);
    EXPECT_EQ(states[1]["termsOfUseAccepted"], true);
    EXPECT_FALSE(HasScreen(states[1], "terms"));

    const GameRun second = Play("frames 1\nstate\n");
    const std::vector<Json> later = Answers(second, "frame");
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["scene"], 1);
    EXPECT_FALSE(HasScreen(later[0], "terms"));
}

TEST_F(FirstRunScenarioTest, TheBotAcceptsTheTermsAndPlays) {
    std::ofstream(folder / "watch.txt") << "wait 6\nstate\n";
    const GameRun run = RunGame("--headless --autoplay --seed 5 " + DataDir() + " --script " +
                                (folder / "watch.txt").string());
    ASSERT_EQ(run.status, 0);
    const Json state = Answers(run, "frame").at(0);
    EXPECT_EQ(state["scene"], 1);
    EXPECT_EQ(state["termsOfUseAccepted"], true);
    EXPECT_GT(state["painted"]["r"].get<double>(), 0.25);  // well past what the idle jet paints
}

TEST_F(DialogsScenarioTest, TimedCashTakenThenARestartContinuesTheCountdown) {
    const GameRun first = Play("wait 1\ntapui TimedCashButton\nframes 2\nstate\nwait 1.1\nui\n");
    ASSERT_EQ(first.status, 0);
    const std::vector<Json> states = Answers(first, "frame");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["money"], 500);
    EXPECT_THAT(
        states[0]["screens"].dump(),
        ::testing::HasSubstr(R"({"info":{"content":"YOU HAVE EARNED\n300","header":"GREAT!"}})"));
    const Json waiting = Element(Answers(first, "ui").at(0), "TimedCashButton");
    EXPECT_EQ(waiting["interactable"], false);
    const std::string countdown = Element(Answers(first, "ui").at(0), "TimedCashTimer")["text"];
    EXPECT_THAT(countdown, ::testing::MatchesRegex("4:5[0-9]")) << countdown;

    // A minute later the game starts again: the countdown goes on from the stored time.
    const GameRun second = Play("clock 60\nwait 1.5\nui\nstate\nclock 240\nwait 1.1\nui\n");
    ASSERT_EQ(second.status, 0);
    const std::vector<Json> uis = Answers(second, "ui");
    ASSERT_EQ(uis.size(), 2u);
    const std::string resumed = Element(uis[0], "TimedCashTimer")["text"];
    EXPECT_THAT(resumed, ::testing::MatchesRegex("3:(4|5)[0-9]")) << resumed;
    EXPECT_EQ(Element(uis[0], "TimedCashButton")["interactable"], false);
    EXPECT_EQ(Answers(second, "frame").at(0)["money"], 500);
    EXPECT_EQ(Element(uis[1], "TimedCashButton")["interactable"], true);
    EXPECT_TRUE(Element(uis[1], "TimedCashTimer").is_null());  // hidden once available
}

// A damaged save whose time of the last free cash is not a number: the cash is there at once,
// and taking it stores a real time again.
TEST_F(DialogsScenarioTest, AStoredCashTimeThatIsNoNumberLeavesTheCashAvailable) {
    const std::filesystem::path store = folder / "prefs.json";
    for (const double stored : {std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        SCOPED_TRACE(stored);
        auto record = testing_support::StoredRecord(store);
        ASSERT_TRUE(record.is_object());
        record["lastShowedOffer"] = stored;
        const int money = record["money"];
        testing_support::StoreRecord(store, record);

        const GameRun run = Play("wait 1.1\nui\ntapui TimedCashButton\nframes 2\nstate\n");
        ASSERT_EQ(run.status, 0);
        const Json ui = Answers(run, "ui").at(0);
        EXPECT_EQ(Element(ui, "TimedCashButton")["interactable"], true);
        EXPECT_TRUE(Element(ui, "TimedCashTimer").is_null());  // hidden: nothing to count down
        const Json state = Answers(run, "frame").at(0);
        EXPECT_EQ(state["money"], money + 300);
        EXPECT_GT(state["lastShowedOffer"].get<double>(), 1e9);  // the time it was taken
    }
}

TEST_F(DialogsScenarioTest, SoundSwitchedOffInTheOptionsNoSoundFollows) {
    const GameRun run = Play(
        "wait 1\ntapui OptionsButton\nwait 0.5\ntapui AudioSwitch\nframes 1\nevents\n"
        "tapui VibrationSwitch\ntapui OptionsCloseButton\nwait 2\ntapui OptionsButton\nwait 0.5\n"
        "tapui OptionsCloseButton\nwait 2\ntapui TimedCashButton\nwait 1.5\ntapui "
        "InfoCloseButton\nwait 1\ndrag 270 300 270 700 1\nwait 1\nevents\nstate\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<Json> events = Answers(run, "events");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Sounds(events[1]), 0) << events[1].dump();
    const Json state = Answers(run, "frame").at(0);
    EXPECT_EQ(state["settings"]["audio"], false);
    EXPECT_EQ(state["settings"]["vibrate"], false);
    EXPECT_EQ(state["money"], 500);  // the taps after it went through
    EXPECT_EQ(state["controls"], true);

    // Stored: the next run starts silent.
    const GameRun next = Play("frames 2\nwait 1\nevents\nstate\n");
    EXPECT_EQ(Answers(next, "frame").at(0)["settings"]["audio"], false);
    EXPECT_EQ(Sounds(Answers(next, "events").at(0)), 0);
}

}  // namespace
