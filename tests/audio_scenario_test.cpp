// The game's sounds and haptics as a script sees them through `events`.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;

class AudioScenarioTest : public testing_support::GameBinaryTest {
protected:
    // Runs `script` headless and gives the kinds and names of every `events` answer, one set a
    // line: "sound music-1", "haptic impact", ...
    std::vector<std::multiset<std::string>> Events(const std::string& script) {
        std::ofstream(folder / "play.txt") << script << "quit\n";
        const auto run = testing_support::RunGame("--headless --seed 3 " + DataDir() +
                                                  " --script " + (folder / "play.txt").string());
        EXPECT_EQ(run.status, 0);
        std::vector<std::multiset<std::string>> answers;
        for (const std::string& line : run.lines) {
            const Json answer = Json::parse(line);
            if (!answer.contains("events")) {
                continue;
            }
            std::multiset<std::string> seen;
            for (const Json& e : answer["events"]) {
                for (const auto& [kind, value] : e.items()) {
                    seen.insert(kind + " " + (value.is_string() ? value.get<std::string>() : ""));
                }
            }
            answers.push_back(seen);
        }
        return answers;
    }
};

// The spray's sound needs a finger on the game view; the nozzle's area is the middle.
TEST_F(AudioScenarioTest, MusicPlaysAndTheSprayIsHeardWhileAFingerIsDown) {
    const auto answers = Events(
        "wait 1\nevents\n"
        "down 195 420\nframes 10\nevents\n"
        "up 195 420\nframes 2\nevents\n");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].count("sound music-1"), 1u);
    EXPECT_EQ(answers[1].count("sound foam-jet"), 1u);
    EXPECT_GE(answers[1].count("haptic impact"), 10u);  // a finger held with the controls on
    EXPECT_EQ(answers[2].count("sound foam-jet"), 0u);
}

TEST_F(AudioScenarioTest, WithAudioOffNothingSoundsButTheVibrationGoesOn) {
    const auto answers = Events(
        "frames 1\nsettings on off\nwait 2\ndown 195 420\nframes 10\nup 195 420\nframes 2\n"
        "events\n"
        "settings off off\nframes 1\nevents\ndown 195 420\nframes 10\nevents\n");
    ASSERT_EQ(answers.size(), 3u);
    for (const std::string& e : answers[0]) {
        EXPECT_NE(e.rfind("sound", 0), 0u) << e;
    }
    EXPECT_GE(answers[0].count("haptic impact"), 10u);
    EXPECT_TRUE(answers[2].empty());  // vibration off too: nothing at all
}

// A player with district 1 sold and the money for district 2 opens it from the map: one fanfare
// and the tap's one click with the sound on (the paging to the new district adds none), nothing
// with it off.
TEST_F(AudioScenarioTest, OpeningADistrictSoundsOneFanfareOnlyWithTheSoundOn) {
    const std::filesystem::path store = folder / "prefs.json";
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        nlohmann::ordered_json record = testing_support::StoredRecord(store);
        ASSERT_TRUE(record.is_object());
        Json sold = Json::array();
        Json profits = Json::object();
        for (int b = 1; b <= 6; ++b) {
            sold.push_back("1_" + std::to_string(b));
            profits["1_" + std::to_string(b)] = 300;
        }
        record["cleanHouses"] = sold;
        record["profitSoldHouses"] = profits;
        record["openedDistricts"] = Json::array({"1"});
        record["currentDistrictNum"] = 1;
        record["currentBuildingName"] = "1_6";
        record["money"] = testing_support::kDistrictCost[0] + 100;
        testing_support::StoreRecord(store, record);
        const auto answers = Events(std::string("wait 1.5\nsettings on ") + (sound ? "on" : "off") +
                                    "\nframes 1\nevents\ntapui MapOpenDistrictButton\n"
                                    "wait 1\nevents\nstate\n");
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(answers[1].count("sound fanfare"), sound ? 1u : 0u);
        EXPECT_EQ(answers[1].count("sound click"), sound ? 1u : 0u);
        EXPECT_EQ(answers[0].count("sound fanfare"), 0u);
    }
}

}  // namespace
