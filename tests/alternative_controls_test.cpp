// The other ways to steer, played through the binary: the chasing nozzle by hand and by the bot,
// the turning platform beside it, the swipe detector's lines in the log and a bad option.
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using testing_support::RunGame;

class AlternativeControlsTest : public testing_support::GameBinaryTest {
protected:
    testing_support::GameRun Play(const std::string& options, const std::string& script) {
        std::ofstream(folder / "play.txt") << script;
        return RunGame("--headless --seed 7 " + options + " " + DataDir() + " --script " +
                           (folder / "play.txt").string(),
                       true);
    }
    static std::string All(const testing_support::GameRun& run) {
        std::string all;
        for (const std::string& line : run.lines) {
            all += line + "\n";
        }
        return all;
    }
    // The last `state` answer among the lines.
    static Json LastState(const testing_support::GameRun& run) {
        for (auto it = run.lines.rbegin(); it != run.lines.rend(); ++it) {
            if (it->starts_with("{\"frame\"")) {
                return Json::parse(*it);
            }
        }
        return Json();
    }
};

// On the default 540 x 960 window the chasing nozzle goes where the finger is: strokes up and
// down the building's picture, fast enough to count as drags, from its left side to its right.
std::string ChaseStrokes(int rounds) {
    std::ostringstream script;
    script << "wait 1.5\n";
    for (int round = 0; round < rounds; ++round) {
        for (int x = 60; x < 500; x += 40) {
            script << fmt::format("drag {} 180 {} 720 0.5\n", x, x + 20);
            script << fmt::format("drag {} 720 {} 180 0.5\n", x + 20, x + 40);
        }
        script << "state\n";
    }
    return script.str();
}

TEST_F(AlternativeControlsTest, ChasingThePointerByHandCleansTheFirstBuilding) {
    const testing_support::GameRun run = Play("--controls chase", ChaseStrokes(3));
    ASSERT_EQ(run.status, 0);
    const Json state = LastState(run);
    ASSERT_TRUE(state.is_object()) << All(run);
    EXPECT_EQ(state["cleaningState"], "Clear");
    EXPECT_GT(state["painted"]["g"].get<float>(), 0.6f);
    // The swipe detector runs beside it and logs each frame's swipe, into the log file (the
    // terminal leaves such lines out).
    std::ifstream file(folder / "sudsville.log");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_THAT(log, HasSubstr("Swipe upTrue"));
    EXPECT_THAT(log, HasSubstr("Swipe downTrue"));
}

TEST_F(AlternativeControlsTest, TheBotCleansTheFirstBuildingChasingWhileThePlatformTurns) {
    const testing_support::GameRun run =
        // No advert fills: under a script the bot leaves a shown advert for the script to close.
        Play("--autoplay --ads nofill --controls chase --rotate", "wait 40\nstate\n");
    ASSERT_EQ(run.status, 0);
    const std::string all = All(run);
    EXPECT_THAT(all, HasSubstr("autoplay: 1_1 foamed in"));
    EXPECT_THAT(all, HasSubstr("autoplay: 1_1 washed in"));
    // The bot goes on to sell it.
    EXPECT_THAT(LastState(run)["cleanHouses"].dump(), HasSubstr("1_1"));
}

TEST_F(AlternativeControlsTest, UnknownControlsEndWithStatusTwo) {
    EXPECT_EQ(RunGame("--headless --controls fly").status, 2);
    EXPECT_EQ(RunGame("--headless --controls").status, 2);
}

}  // namespace
