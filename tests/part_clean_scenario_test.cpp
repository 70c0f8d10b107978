// Each part of a building rings as it comes clean, once in the foam and once in the wash, in the
// order the player finishes them, and only with audio on.
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;

// The building's cleaning sampled every 0.1 s, and the part dings heard in each interval.
struct PartSample {
    std::string state;
    std::map<std::string, Json> shares;  // part name -> {"r", "g"}
    std::vector<std::string> dings;      // heard since the sample before
    int haptics = 0;
};

struct PartRun {
    float threshold = 0;
    std::vector<PartSample> samples;
};

class PartCleanScenarioTest : public testing_support::GameBinaryTest {
protected:
    // The bot cleans building `district`_`building`; samples run until shortly after it is clean.
    // A fresh game each time.
    PartRun Clean(int district, int building, bool audio) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AcceptTerms();
        std::ostringstream script;
        script << "frames 1\nads nofill\nsettings on " << (audio ? "on" : "off") << "\nwait 0.5\n";
        if (district != 1 || building != 1) {
            script << "build " << district << " " << building << "\n";
        }
        script << "wait 0.5\nevents\nstate\n";
        for (int i = 0; i < 900; ++i) {
            script << "wait 0.1\nevents\nstate\n";
        }
        std::ofstream(folder / "parts.txt") << script.str() << "quit\n";
        const auto run = testing_support::RunGame("--headless --autoplay --seed 5 " + DataDir() +
                                                  " --script " + (folder / "parts.txt").string());
        EXPECT_EQ(run.status, 0);
        PartRun out;
        PartSample next;
        int cleanFor = 0;
        for (const std::string& line : run.lines) {
            const Json answer = Json::parse(line);
            if (answer.contains("events")) {
                for (const Json& e : answer["events"]) {
                    if (e.value("sound", "") == "part-clean") {
                        next.dings.push_back(e.value("part", ""));
                    }
                    next.haptics += e.contains("haptic") ? 1 : 0;
                }
                continue;
            }
            if (!answer.contains("frame") || cleanFor > 8) {
                continue;
            }
            EXPECT_EQ(answer["currentBuildingName"],
                      std::to_string(district) + "_" + std::to_string(building));
            next.state = answer["cleaningState"].is_string() ? answer["cleaningState"] : "";
            for (const auto& [name, share] : answer["parts"].items()) {
                next.shares[name] = share;
            }
            if (answer["ptintPercent"].is_number()) {
                out.threshold = answer["ptintPercent"];
            }
            cleanFor += next.state == "Clear" ? 1 : 0;
            out.samples.push_back(std::move(next));
            next = {};
        }
        return out;
    }
};

// One phase of a run: its dings, in the order heard, with the sample they came before.
struct PhaseDing {
    std::string part;
    size_t sample;
};

void ExpectEachPartRingsOnceAPhaseInOrder(const PartRun& run) {
    ASSERT_FALSE(run.samples.empty());
    ASSERT_GT(run.threshold, 0);
    ASSERT_EQ(run.samples.back().state, "Clear") << "the bot did not clean the building";
    std::set<std::string> parts;
    for (const auto& [name, share] : run.samples.back().shares) {
        parts.insert(name);
    }
    ASSERT_GE(parts.size(), 3u);  // at least the roof, the wall and the door
    std::vector<PhaseDing> dings;
    for (size_t k = 0; k < run.samples.size(); ++k) {
        for (const std::string& part : run.samples[k].dings) {
            dings.push_back({part, k});
        }
    }
    ASSERT_EQ(dings.size(), 2 * parts.size());

    const char* channels[] = {"r", "g"};
    const char* phaseStates[] = {"Dirty", "Foam"};
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase == 0 ? "foam" : "wash");
        const auto share = [&](size_t k, const std::string& part) {
            return run.samples[k].shares.at(part)[channels[phase]].get<float>() * 100;
        };
        // When each part's share first passed the threshold while its phase went on.
        std::map<std::string, size_t> passed;
        for (size_t k = 0; k < run.samples.size(); ++k) {
            for (const std::string& part : parts) {
                if (run.samples[k].state == phaseStates[phase] && share(k, part) > run.threshold &&
                    !passed.count(part)) {
                    passed[part] = k;
                }
            }
        }
        std::set<std::string> heard;
        size_t last = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            const PhaseDing& ding = dings[phase * parts.size() + i];
            SCOPED_TRACE(ding.part);
            EXPECT_TRUE(heard.insert(ding.part).second) << "rang twice";
            EXPECT_TRUE(parts.count(ding.part));
            // Not late: before this interval the part had not passed.
            ASSERT_GT(ding.sample, 0u);
            EXPECT_LE(share(ding.sample - 1, ding.part), run.threshold);
            // Not early: it passed in this interval, or the phase ended and its run rang it.
            const bool phaseOver = run.samples[ding.sample].state != phaseStates[phase];
            EXPECT_TRUE(share(ding.sample, ding.part) > run.threshold || phaseOver);
            // In the order they passed; the ones the phase's end rang come last.
            const size_t when =
                passed.count(ding.part) ? passed[ding.part] : std::numeric_limits<size_t>::max();
            EXPECT_GE(when, last);
            last = when;
        }
    }
}

TEST_F(PartCleanScenarioTest, EachPartOfTheCottageAndTheLastTowerRingsOnceAPhaseInOrder) {
    for (const auto& [district, building] : {std::pair{1, 1}, std::pair{12, 6}}) {
        SCOPED_TRACE(std::to_string(district) + "_" + std::to_string(building));
        ExpectEachPartRingsOnceAPhaseInOrder(Clean(district, building, true));
    }
}

TEST_F(PartCleanScenarioTest, WithAudioOffThePartsDoNotRingButStillTick) {
    const PartRun quiet = Clean(1, 1, false);
    ASSERT_FALSE(quiet.samples.empty());
    EXPECT_EQ(quiet.samples.back().state, "Clear");
    int haptics = 0;
    for (const PartSample& s : quiet.samples) {
        EXPECT_TRUE(s.dings.empty());
        haptics += s.haptics;
    }
    EXPECT_GT(haptics, 0);
}

}  // namespace
