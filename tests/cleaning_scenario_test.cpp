// A new player's first building, played through the binary as a player would: drags on the
// screen sweep the nozzle over building 1_1 until it is foamed, then until it is washed.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunGame;

struct Snapshot {
    std::string state;
    bool controls = false;
    float red = 0;
    float green = 0;
};

class CleaningScenarioTest : public testing_support::GameBinaryTest {};

TEST_F(CleaningScenarioTest, AFreshPlayerFoamsAndWashesTheFirstBuilding) {
    std::ofstream(folder / "play.txt")
        << "wait 1.5\nstate\nlog\n"
        << testing_support::Sweep(24, true) << "wait 1\nlog\nstate\n";
    const testing_support::GameRun run =
        RunGame("--headless --seed 7 " + DataDir() + " --script " + (folder / "play.txt").string());
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.lines.size(), 4u);

    // Built and ready: 1_1 on the platform, dirty, the controls on, nothing painted.
    const Json first = Json::parse(run.lines[0]);
    EXPECT_EQ(first["currentBuildingName"], "1_1");
    EXPECT_EQ(first["cleaningState"], "Dirty");
    EXPECT_EQ(first["controls"], true);
    // The foam jet is on from the start; the water jet is not.
    EXPECT_LT(first["painted"]["r"], 0.2);
    EXPECT_EQ(first["painted"]["g"], 0.0);
    EXPECT_THAT(run.lines[1], Not(HasSubstr("Foam Complete")));

    std::vector<Snapshot> passes;
    std::string log;
    for (size_t i = 2; i < run.lines.size(); ++i) {
        const Json line = Json::parse(run.lines[i]);
        if (line.contains("log")) {
            log += line.dump();
            continue;
        }
        passes.push_back(
            {line["cleaningState"], line["controls"], line["painted"]["r"], line["painted"]["g"]});
    }
    ASSERT_FALSE(passes.empty());

    // The foam comes first, with no water on the building; then the water jet paints green.
    bool foamed = false;
    for (const Snapshot& pass : passes) {
        if (pass.state == "Dirty") {
            EXPECT_EQ(pass.green, 0.0f);
        } else {
            foamed = true;
            EXPECT_GT(pass.red, 0.6f);  // 1_1 asks for more than 60 %
        }
        // Foamed and being washed: the controls are on (they are off only for the half second
        // the foam settles, before the water jet paints).
        if (pass.state == "Foam" && pass.green > 0) {
            EXPECT_TRUE(pass.controls);
        }
    }
    EXPECT_TRUE(foamed);
    const Snapshot& last = passes.back();
    EXPECT_EQ(last.state, "Clear");
    EXPECT_FALSE(last.controls);
    EXPECT_GT(last.green, 0.6f);
    const size_t foam = log.find("Foam Complete");
    ASSERT_NE(foam, std::string::npos);
    EXPECT_NE(log.find("Clear Complete", foam), std::string::npos);
}

TEST_F(CleaningScenarioTest, AutoplayCleansTheFirstBuildingAndTimesBothPhases) {
    // Adverts end at once: the bot leaves them to the script, and this one only watches.
    std::ofstream(folder / "watch.txt") << "ads instant on\nwait 40\nstate\n";
    const testing_support::GameRun run = RunGame("--headless --autoplay --seed 7 " + DataDir() +
                                                     " --script " + (folder / "watch.txt").string(),
                                                 true);
    ASSERT_EQ(run.status, 0);
    std::string all;
    for (const std::string& line : run.lines) {
        all += line + "\n";
    }
    EXPECT_THAT(all, HasSubstr("autoplay: 1_1 foamed in"));
    EXPECT_THAT(all, HasSubstr("autoplay: 1_1 washed in"));
    // By then the bot has sold it too.
    const Json state = Json::parse(run.lines.back());
    EXPECT_EQ(state["cleanHouses"], Json::array({"1_1"}));
}

}  // namespace
