// The developer's panel in the running game: F1 shows it with live figures while the bot sprays,
// and hides it again.
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using testing_support::RunGame;

class DiagnosticsScenarioTest : public testing_support::GameBinaryTest {};

Json DiagnosticsScreen(const Json& state) {
    for (const Json& screen : state["screens"]) {
        if (screen.contains("diagnostics")) {
            return screen["diagnostics"];
        }
    }
    return Json();
}

TEST_F(DiagnosticsScenarioTest, F1ShowsLiveFiguresWhileTheBotSprays) {
    std::ofstream(folder / "watch.txt")
        << "wait 3\nstate\nkey f1\nframes 1\nstate\nwait 1\nstate\nkey f1\nframes 1\nstate\n";
    const testing_support::GameRun run = RunGame("--headless --autoplay --seed 7 " + DataDir() +
                                                 " --script " + (folder / "watch.txt").string());
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(DiagnosticsScreen(Json::parse(run.lines[0])).is_null());
    const Json first = DiagnosticsScreen(Json::parse(run.lines[1]));
    const Json later = DiagnosticsScreen(Json::parse(run.lines[2]));
    ASSERT_TRUE(first.is_object()) << run.lines[1];
    ASSERT_TRUE(later.is_object()) << run.lines[2];
    EXPECT_NEAR(later["frameMs"].get<float>(), 1000.0f / 60, 0.1f);
    // The foam jet is on and its particles fly.
    EXPECT_GT(first["particles"].get<int>(), 0);
    EXPECT_GT(later["particles"].get<int>(), 0);
    EXPECT_TRUE(later["errors"].empty()) << later.dump();
    EXPECT_TRUE(DiagnosticsScreen(Json::parse(run.lines[3])).is_null());
}

// Debug actions that reach the adverts and the reports are a dev build's alone: in a shipped game
// a tap on the panel must never count as a sale. The panel and its figures are there in both.
TEST_F(DiagnosticsScenarioTest, OnlyADevBuildsPanelHasTheAdvertTestThatReportsASale) {
#ifdef NDEBUG
    constexpr bool kDevBuild = false;
#else
    constexpr bool kDevBuild = true;
#endif
    std::ofstream(folder / "panel.txt")
        << "ads latency 0.1\nads instant on\nwait 1\nkey f1\nframes 1\nstate\nevents\n"
           "tapui Test advert\nkey f9\nwait 0.5\nevents\n";
    const testing_support::GameRun run = RunGame("--headless --seed 7 " + DataDir() + " --script " +
                                                 (folder / "panel.txt").string());
    ASSERT_EQ(run.status, 0);
    const std::vector<Json> states = testing_support::Answers(run, "frame");
    ASSERT_EQ(states.size(), 1u);
    const Json panel = DiagnosticsScreen(states[0]);
    ASSERT_TRUE(panel.is_object()) << states[0].dump();
    EXPECT_GT(panel["frameMs"].get<float>(), 0.0f);
    EXPECT_EQ(panel["actions"], kDevBuild ? Json::array({"Test advert"}) : Json::array());

    int saleReports = 0;
    for (const Json& answer : testing_support::Answers(run, "events")) {
        for (const Json& event : answer["events"]) {
            saleReports +=
                event.contains("analytics") && event["analytics"]["name"] == "House_Sold";
        }
    }
    EXPECT_EQ(saleReports, kDevBuild ? 2 : 0);  // the button's and F9's
}

}  // namespace
