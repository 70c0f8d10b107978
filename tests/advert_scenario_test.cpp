// Adverts and reports played through the binary: a fresh player's 1_4 foamed by the bot, its
// interstitial shown and closed with the driver, the reports in the data folder's outbox.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing_support::RunGame;

class AdvertScenarioTest : public testing_support::GameBinaryTest {
protected:
    std::vector<Json> Run(const std::string& script, const std::string& options = "") {
        const std::filesystem::path file = folder / "script.txt";
        std::ofstream(file) << script;
        const testing_support::GameRun run =
            RunGame("--headless " + options + " --script " + file.string() + " " + DataDir());
        EXPECT_EQ(run.status, 0);
        std::vector<Json> answers;
        for (const std::string& line : run.lines) {
            answers.push_back(Json::parse(line));
        }
        return answers;
    }

    static std::vector<Json> Adverts(const Json& events) {
        std::vector<Json> adverts;
        for (const Json& event : events["events"]) {
            if (event.contains("advert")) {
                adverts.push_back(event["advert"]);
            }
        }
        return adverts;
    }
};

TEST_F(AdvertScenarioTest, TheFourthBuildingsFoamBringsAnInterstitialThatTheDriverCloses) {
    std::ostringstream script;
    script << "ads latency 0.2\nwait 1\nbuild 1 4\nevents\n";
    // The bot sprays; one state a second until the advert is up.
    for (int i = 0; i < 60; ++i) {
        script << "wait 1\nstate\n";
    }
    script << "events\nwait 3\ntapui AdvertClose\nwait 0.5\nstate\nevents\nquit\n";
    const std::vector<Json> answers = Run(script.str(), "--autoplay");
    ASSERT_GE(answers.size(), 64u);
    EXPECT_EQ(answers[1]["currentBuildingName"], "1_4");
    // The first state with the advert on screen: foamed, and nothing else open over it.
    size_t shown = 0;
    for (size_t i = 1; i + 3 < answers.size() && !shown; ++i) {
        const Json& screens = answers[i]["screens"];
        if (!screens.empty() && screens[0].contains("advert")) {
            shown = i;
        }
    }
    ASSERT_NE(shown, 0u) << "no interstitial after the foam of 1_4";
    EXPECT_EQ(answers[shown]["cleaningState"], "Foam");
    EXPECT_EQ(answers[shown]["screens"][0]["advert"]["kind"], "interstitial");
    EXPECT_FALSE(answers[shown]["controls"]);  // the advert has the pointer

    const Json& before = answers[answers.size() - 3];
    EXPECT_THAT(Adverts(before), Contains(Json{{"unit", "interstitial"}, {"what", "requested"}}));
    EXPECT_THAT(Adverts(before), Contains(Json{{"unit", "interstitial"}, {"what", "shown"}}));
    EXPECT_THAT(before["events"],
                Contains(Json{{"analytics", {{"name", "AD_Showed"}, {"params", Json::object()}}}}));
    const Json& after = answers[answers.size() - 2];
    EXPECT_TRUE(after["screens"].empty());
    EXPECT_TRUE(after["controls"]);  // back to the player
    EXPECT_THAT(Adverts(answers.back()),
                Contains(Json{{"unit", "interstitial"}, {"what", "closed"}}));

    // The run's reports were written out at exit.
    std::ifstream outbox(folder / "analytics-outbox.jsonl");
    std::string text((std::istreambuf_iterator<char>(outbox)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("\"AD_Showed\""));
}

TEST_F(AdvertScenarioTest, ARewardedAdvertWatchedOrClosedAsTheModeSays) {
    // F9 asks for a rewarded advert in dev builds; instant adverts end at once.
    const std::vector<Json> answers =
        Run("ads latency 0.1\nads instant on\nwait 1\nevents\nkey f9\nwait 0.5\nevents\n"
            "ads skip\nads instant off\nwait 1\nkey f9\nwait 0.2\nstate\nwait 1.5\nstate\nevents\n"
            "ads nofill\nads bogus\nads instant maybe\nbuild 13 1\nbuild 1\nquit\n");
    ASSERT_EQ(answers.size(), 9u);
    const std::vector<Json> watched = Adverts(answers[1]);
    const std::vector<Json> expected{{{"unit", "rewarded"}, {"what", "requested"}},
                                     {{"unit", "rewarded"}, {"what", "shown"}},
                                     {{"unit", "rewarded"}, {"what", "rewarded"}},
                                     {{"unit", "rewarded"}, {"what", "closed"}}};
    EXPECT_EQ(watched, expected);
    EXPECT_EQ(answers[2]["screens"][0]["advert"]["kind"], "rewarded");
    EXPECT_TRUE(answers[3]["screens"].empty());  // the viewer closed it early
    const std::vector<Json> skipped = Adverts(answers[4]);
    EXPECT_THAT(skipped, Contains(Json{{"unit", "rewarded"}, {"what", "closed"}}));
    EXPECT_THAT(skipped,
                ::testing::Not(Contains(Json{{"unit", "rewarded"}, {"what", "rewarded"}})));
    for (size_t i = 5; i < answers.size(); ++i) {
        EXPECT_TRUE(answers[i].contains("error")) << answers[i];
    }
    EXPECT_THAT(answers[5]["error"].get<std::string>(), HasSubstr("unknown advert mode bogus"));
}

}  // namespace
