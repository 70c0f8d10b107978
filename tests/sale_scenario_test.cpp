// The whole loop through the binary from a fresh data folder: a clean building is sold, the map
// opens, the next building starts; autoplay plays district 1 to the end and opens district 2.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using testing_support::kDistrictCost;

using Json = nlohmann::json;
using testing_support::RunGame;

// The first screen of `kind` in a state line, or null.
Json ScreenOf(const Json& state, const std::string& kind) {
    for (const Json& screen : state["screens"]) {
        if (screen.contains(kind)) {
            return screen[kind];
        }
    }
    return nullptr;
}

std::vector<Json> States(const testing_support::GameRun& run) {
    return testing_support::Answers(run, "frame");
}

int SumOfProfits(const Json& state) {
    int sum = 0;
    for (const auto& [name, profit] : state["profitSoldHouses"].items()) {
        sum += profit.get<int>();
    }
    return sum;
}

class SaleScenarioTest : public testing_support::GameBinaryTest {
protected:
    testing_support::GameRun Play(const std::string& script, const std::string& options = "") {
        std::ofstream(folder / "play.txt") << script;
        return RunGame("--headless --seed 7 " + options + " " + DataDir() + " --script " +
                       (folder / "play.txt").string());
    }
};

// The doubling advert loads but fails to display: the summary still takes the no-thanks tap.
TEST_F(SaleScenarioTest,
       TheFirstBuildingIsSoldByNoThanksAfterAFailedAdvertAndTheMapStartsTheSecond) {
    const auto run = Play(testing_support::Sweep(24, false) +
                          "wait 2\nstate\n"
                          "tapui OfferAcceptButton\nwait 2.2\nstate\n"
                          "ads faildisplay\nevents\ntapui OfferDoubleButton\nwait 4\nstate\n"
                          "events\ntapui OfferNoThanksButton\nwait 2\nstate\n"
                          "tapui MapBuilding2\nwait 2\nstate\nquit\n");
    ASSERT_EQ(run.status, 0);
    std::vector<Json> states = States(run);
    ASSERT_EQ(states.size(), 5u) << (run.lines.empty() ? "" : run.lines.back());

    const Json failed = ScreenOf(states[2], "offer");
    ASSERT_FALSE(failed.is_null()) << states[2].dump();
    EXPECT_EQ(failed["summary"], true);
    EXPECT_EQ(states[2]["money"], 200);
    const std::vector<Json> events = testing_support::Answers(run, "events");
    ASSERT_EQ(events.size(), 2u);
    bool displayFailed = false;  // loaded, so the advert failed on the screen, with its error
    for (const Json& event : events[1]["events"]) {
        displayFailed |= event.contains("advert") && event["advert"]["what"] == "failed" &&
                         event["advert"].contains("error");
    }
    EXPECT_TRUE(displayFailed) << events[1].dump();
    states.erase(states.begin() + 2);

    const Json offer = ScreenOf(states[0], "offer");
    ASSERT_FALSE(offer.is_null()) << states[0].dump();
    EXPECT_EQ(offer["number"], 1);
    EXPECT_EQ(offer["bought"], 100);
    EXPECT_EQ(offer["money"], 200);
    const int amount = offer["offer"];
    EXPECT_GE(amount, 70);
    EXPECT_LE(amount, 160);

    const Json summary = ScreenOf(states[1], "offer");
    EXPECT_EQ(summary["summary"], true);
    EXPECT_EQ(summary["profit"], amount - 100);
    EXPECT_EQ(states[1]["money"], 200);

    // Sold: the money, the profit, and the map with 1_1 faded and the advert on the lowest
    // building the money cannot pay.
    const Json& sold = states[2];
    EXPECT_EQ(sold["money"], 200 + amount - 100);
    EXPECT_EQ(sold["profitSoldHouses"]["1_1"], amount - 100);
    EXPECT_EQ(sold["cleanHouses"], Json::array({"1_1"}));
    EXPECT_TRUE(ScreenOf(sold, "offer").is_null());
    const Json map = ScreenOf(sold, "map");
    ASSERT_FALSE(map.is_null()) << sold.dump();
    EXPECT_EQ(map["district"], 1);
    const Json& buildings = map["buildings"];
    ASSERT_EQ(buildings.size(), 6u);
    EXPECT_EQ(buildings[0]["look"], "sold");
    EXPECT_NEAR(buildings[0]["alpha"].get<double>(), 0.6, 1e-6);
    const int money = sold["money"];
    int advert = 0;
    for (int b = 1; b <= 6 && !advert; ++b) {
        advert = buildings[b - 1]["price"].get<int>() > money ? b : 0;
    }
    ASSERT_NE(advert, 0);
    EXPECT_EQ(buildings[advert - 1]["look"], "byAdvert");

    // The second building is on the platform; starting it cost nothing.
    const Json& started = states[3];
    EXPECT_EQ(started["currentBuildingName"], "1_2");
    EXPECT_EQ(started["cleaningState"], "Dirty");
    EXPECT_EQ(started["money"], money);
    EXPECT_TRUE(ScreenOf(started, "map").is_null());
}

// A player who sold the whole campaign: the celebration shows the totals once, over the map,
// which stays for looking back through the districts. That it was shown is a preferences entry
// of its own; the record keeps the form older saves have.
TEST_F(SaleScenarioTest, TheWholeCampaignSoldEndsInACelebrationShownOnce) {
    const std::filesystem::path store = folder / "prefs.json";
    nlohmann::ordered_json record = testing_support::StoredRecord(store);
    ASSERT_TRUE(record.is_object());
    Json sold = Json::array();
    Json profits = Json::object();
    Json districts = Json::array();
    int earned = 0;
    for (int d = 1; d <= 12; ++d) {
        districts.push_back(std::to_string(d));
        for (int b = 1; b <= 6; ++b) {
            const std::string name = fmt::format("{}_{}", d, b);
            sold.push_back(name);
            const int profit = d * 100 + b - (b == 3 ? 500 : 0);  // a loss or two among them
            profits[name] = profit;
            earned += profit;
        }
    }
    record["cleanHouses"] = sold;
    record["openedDistricts"] = districts;
    record["profitSoldHouses"] = profits;
    record["currentDistrictNum"] = 12;
    record["currentBuildingName"] = "12_6";
    testing_support::StoreRecord(store, record);
    const auto keysOf = [&store] {
        std::vector<std::string> keys;
        const nlohmann::ordered_json stored = testing_support::StoredRecord(store);
        for (const auto& [key, value] : stored.items()) {
            keys.push_back(key);
        }
        return keys;
    };
    const std::vector<std::string> keysBefore = keysOf();

    const auto first = Play(
        "wait 1.5\nstate\ntapui EndingCloseButton\nwait 1.5\nstate\n"
        "tapui MapPrevButton\nwait 1\nstate\nquit\n");
    ASSERT_EQ(first.status, 0);
    const std::vector<Json> states = States(first);
    ASSERT_EQ(states.size(), 3u) << (first.lines.empty() ? "" : first.lines.back());
    const Json ending = ScreenOf(states[0], "CampaignEnding");
    ASSERT_FALSE(ending.is_null()) << states[0].dump();
    EXPECT_EQ(ending["houses"], 72);
    EXPECT_EQ(ending["money"], earned);
    EXPECT_EQ(ending["best"], 1206);
    EXPECT_EQ(ending["bestBuilding"], "12_6");
    EXPECT_FALSE(ScreenOf(states[0], "map").is_null());  // the map beneath it
    EXPECT_TRUE(ScreenOf(states[1], "CampaignEnding").is_null());
    ASSERT_FALSE(ScreenOf(states[1], "map").is_null());
    EXPECT_EQ(ScreenOf(states[1], "map")["district"], 12);
    EXPECT_EQ(ScreenOf(states[2], "map")["district"], 11);  // looking back through the districts

    EXPECT_EQ(testing_support::ReadStore(store)["campaignEnding"], "shown");
    EXPECT_EQ(keysOf(), keysBefore);

    const auto second = Play("wait 1.5\nstate\nquit\n");
    const std::vector<Json> later = States(second);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_TRUE(ScreenOf(later[0], "CampaignEnding").is_null());
    EXPECT_FALSE(ScreenOf(later[0], "map").is_null());
}

TEST_F(SaleScenarioTest, AutoplaySellsDistrictOneOpensDistrictTwoAndTheLedgerAddsUp) {
    std::string script = "ads nofill\n";  // no advert fills: the money is the offers' alone
    for (int i = 0; i < 16; ++i) {
        script += "wait 30\nstate\n";
    }
    const auto run = Play(script + "quit\n", "--autoplay");
    ASSERT_EQ(run.status, 0);
    const std::vector<Json> states = States(run);
    ASSERT_FALSE(states.empty());
    // The first moment district 2 is open, and the end.
    const Json* opened = nullptr;
    for (const Json& state : states) {
        if (!opened && state["openedDistricts"].size() >= 2) {
            opened = &state;
        }
    }
    ASSERT_NE(opened, nullptr) << states.back().dump();
    for (int b = 1; b <= 6; ++b) {
        EXPECT_EQ((*opened)["profitSoldHouses"].count(fmt::format("1_{}", b)), 1u) << b;
    }
    // Each sale took the best ordinary offer: a profit of at least half the price.
    EXPECT_GE((*opened)["profitSoldHouses"]["1_6"], 759 / 2);
    // No advert ever fills here: at every moment the money is the start, plus the profits, less
    // the districts opened.
    for (const Json& state : states) {
        int districts = 0;
        for (size_t d = 1; d < state["openedDistricts"].size(); ++d) {
            districts += kDistrictCost[d - 1];
        }
        EXPECT_EQ(state["money"], 200 + SumOfProfits(state) - districts) << state.dump();
    }
    const Json map = ScreenOf(states.back(), "map");
    ASSERT_FALSE(map.is_null());
    EXPECT_EQ(map["district"], states.back()["openedDistricts"].size());
    EXPECT_GE(map["district"], 2);
}

// Adverts that fill: the double and the special offer are taken. Skipped while the game has no
// advert network to drive.
TEST_F(SaleScenarioTest, WithAdvertsAutoplayDoublesTheSaleAndTheLedgerCountsIt) {
    std::string script = "ads watch\nads instant on\nads latency 0\n";
    for (int i = 0; i < 4; ++i) {
        script += "wait 15\nstate\n";
    }
    const auto run = Play(script + "quit\n", "--autoplay");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    if (run.lines.front().find("not available") != std::string::npos) {
        GTEST_SKIP() << "the build has no advert network yet: " << run.lines.front();
    }
    const std::vector<Json> states = States(run);
    const Json* sold = nullptr;
    for (const Json& state : states) {
        if (!sold && state["profitSoldHouses"].contains("1_1")) {
            sold = &state;
        }
    }
    ASSERT_NE(sold, nullptr) << run.lines.back();
    // Doubled: twice the best ordinary offer (150 to 160) or the special one (200 to 230), less
    // the price of 100; undoubled no sale of 1_1 reaches 200. Nothing else has changed the money.
    const int profit = (*sold)["profitSoldHouses"]["1_1"];
    EXPECT_GE(profit, 2 * 150 - 100);
    EXPECT_LE(profit, 2 * 230 - 100);
    EXPECT_EQ((*sold)["money"], 200 + profit);
}

}  // namespace
