// A monkey at the controls: thousands of random taps, drags, keys, focus changes and taps on
// whatever the screens offer (the offers, the map, the dialogs, the adverts' close buttons)
// through the script driver, from a fixed seed, with restarts of the game on the same folder.
// The game must not crash; while the building still needs cleaning the controls may be off only
// for the short foam and wash animations (0.5 s each) or while an advert covers the screen, never
// for more than a second otherwise; every change of the money is one the bookings explain; and
// each restart finds the record the game had when it quit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using testing_support::kDistrictCost;

using Json = nlohmann::json;

// The game on a data folder, driven line by line through its standard input.
class LiveGame {
public:
    LiveGame(const std::string& folder, unsigned seed) {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            FILE* quiet = freopen("/dev/null", "w", stderr);
            (void)quiet;
            setenv("LANG", "C.UTF-8", 1);
            unsetenv("LANGUAGE");
            unsetenv("LC_ALL");
            unsetenv("LC_MESSAGES");
            const std::string seedText = std::to_string(seed);
            execl(SUDSVILLE_BINARY, SUDSVILLE_BINARY, "--headless", "--seed", seedText.c_str(),
                  "--data-dir", folder.c_str(), "--script", "-", static_cast<char*>(nullptr));
            _exit(121);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~LiveGame() { End(); }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    void Send(const std::string& lines) {
        fputs(lines.c_str(), to_);
        fflush(to_);
    }
    // Sends `lines` ending in a command that answers with `key`, and gives that answer; the
    // error lines before it go to `errors`.
    std::optional<Json> Ask(const std::string& lines, const std::string& key) {
        Send(lines);
        std::array<char, 1 << 16> buffer{};
        std::string line;
        while (fgets(buffer.data(), buffer.size(), from_)) {
            line += buffer.data();
            if (line.back() != '\n') {
                continue;
            }
            Json answer = Json::parse(line, nullptr, false);
            line.clear();
            if (answer.is_object() && answer.contains(key)) {
                return answer;
            }
            errors.push_back(answer.dump());
        }
        return std::nullopt;
    }
    // Quits and gives the exit status.
    int End() {
        if (pid_ <= 0) {
            return status_;
        }
        Send("quit\n");
        fclose(to_);
        fclose(from_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    std::vector<std::string> errors;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

constexpr int kPrices[2][6] = {{100, 150, 225, 338, 506, 759}, {200, 300, 450, 675, 1013, 1519}};

int PriceOf(const std::string& building) {
    const int district = building.size() == 3 ? building[0] - '0' : 0;
    const int number = building.size() == 3 ? building[2] - '0' : 0;
    return district >= 1 && district <= 2 && number >= 1 && number <= 6
               ? kPrices[district - 1][number - 1]
               : -1;
}

// The record's part of a state line.
Json Record(const Json& state) {
    Json record;
    for (const char* key : {"money", "cleanHouses", "openedDistricts", "profitSoldHouses",
                            "lastShowedOffer", "termsOfUseAccepted", "gameRated"}) {
        record[key] = state[key];
    }
    return record;
}

// What is wrong with the record on its own: a sold building without a profit, a profit without
// its sale, a building sold twice, districts out of order. Empty when nothing is.
std::string RecordProblem(const Json& state) {
    std::set<std::string> sold;
    for (const Json& name : state["cleanHouses"]) {
        if (!sold.insert(name.get<std::string>()).second) {
            return "sold twice: " + name.get<std::string>();
        }
    }
    std::set<std::string> profits;
    for (const auto& [name, profit] : state["profitSoldHouses"].items()) {
        profits.insert(name);
    }
    if (sold != profits) {
        return "the sold buildings and the profits differ";
    }
    for (size_t d = 0; d < state["openedDistricts"].size(); ++d) {
        if (state["openedDistricts"][d] != std::to_string(d + 1)) {
            return "districts out of order";
        }
    }
    return {};
}

// Whether the bookings explain the step from `before` to `after`: the profits of new sales, the
// timed cash, districts bought for their price, or the money set by an advert (a district
// opened by one leaves 0, a building started by one its price).
std::string StepProblem(const Json& before, const Json& after) {
    long long expected = before["money"].get<int>();
    for (const auto& [name, profit] : after["profitSoldHouses"].items()) {
        if (!before["profitSoldHouses"].contains(name)) {
            expected += profit.get<int>();
        } else if (before["profitSoldHouses"][name] != profit) {
            return "the profit of " + name + " was booked again";
        }
    }
    if (after["lastShowedOffer"] != before["lastShowedOffer"]) {
        expected += 300;
    }
    const size_t districtsBefore = before["openedDistricts"].size();
    const size_t districtsAfter = after["openedDistricts"].size();
    for (size_t d = districtsBefore; d < districtsAfter && d - 1 < std::size(kDistrictCost); ++d) {
        expected -= kDistrictCost[d - 1];
    }
    const int money = after["money"].get<int>();
    if (money == expected) {
        return {};
    }
    if (districtsAfter == districtsBefore + 1 && money == 0 &&
        before["money"].get<int>() <= kDistrictCost[districtsBefore - 1]) {
        return {};  // opened by an advert
    }
    const std::string building = after["currentBuildingName"].get<std::string>();
    if (building != before["currentBuildingName"] && money == PriceOf(building) &&
        before["money"].get<int>() < money) {
        return {};  // started by an advert
    }
    return fmt::format("money {} -> {}, the bookings explain {}", before["money"].get<int>(), money,
                       expected);
}

TEST(MonkeyTest, RandomInputNeverCrashesLosesTheControlsNorBooksMoneyThatIsNotExplained) {
    const std::string folder = testing::TempDir() + "sudsville-monkey-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    constexpr unsigned kSeed = 20261224;
    constexpr int kActions = 2000;  // about the time 3000 plain actions took without restarts
    constexpr int kRuns = 4;        // three restarts
    std::mt19937 random(kSeed);
    auto x = [&] { return std::uniform_int_distribution<int>(-20, 560)(random); };
    auto y = [&] { return std::uniform_int_distribution<int>(-20, 980)(random); };
    auto seconds = [&] { return std::uniform_real_distribution<double>(0.02, 0.6)(random); };
    const char* keys[] = {"space", "return", "escape", "a", "z", "0", "up", "down", "f1"};

    int states = 0;
    int tapped = 0;
    int closed = 0;
    double offSince = -1;  // game time since when the controls are off with cleaning to do
    double longestOff = 0;
    std::string offScreens;  // the screens open at the end of the longest time off
    std::set<std::string> seenStates;
    std::optional<Json> last;  // the last state, across restarts
    for (int runIndex = 0; runIndex < kRuns; ++runIndex) {
        LiveGame game(folder, kSeed + static_cast<unsigned>(runIndex));
        std::optional<Json> state = game.Ask("scene 1\nwait 0.5\nstate\n", "frame");
        ASSERT_TRUE(state) << "the game did not start";
        if (last) {
            EXPECT_EQ(Record(*state), Record(*last)) << "the restart found another record";
        }
        bool focused = true;
        offSince = -1;
        for (int i = 0; i < kActions / kRuns; ++i) {
            const int pick = std::uniform_int_distribution<int>(0, 99)(random);
            const bool advertShown =
                std::any_of((*state)["screens"].begin(), (*state)["screens"].end(),
                            [](const Json& screen) { return screen.contains("advert"); });
            std::string action;
            if (advertShown && pick < 30) {
                action = "tapui AdvertClose\n";
                ++closed;
            } else if (pick < 15) {
                // A random element a player could tap now.
                const std::optional<Json> ui = game.Ask("ui\n", "ui");
                ASSERT_TRUE(ui);
                std::vector<std::string> names;
                for (const Json& element : (*ui)["ui"]) {
                    if (element["interactable"] == true && element["shown"] == true &&
                        element.value("reachable", true)) {
                        names.push_back(element["name"]);
                    }
                }
                if (!names.empty()) {
                    action = "tapui " + names[random() % names.size()] + "\n";
                    ++tapped;
                }
            } else if (pick < 40) {
                action = fmt::format("tap {} {}\n", x(), y());
            } else if (pick < 75) {
                action = fmt::format("drag {} {} {} {} {:.2f}\n", x(), y(), x(), y(), seconds());
            } else if (pick < 82) {
                action = fmt::format("down {} {}\nmove {} {}\nframes 2\nup {} {}\n", x(), y(), x(),
                                     y(), x(), y());
            } else if (pick < 90) {
                action = std::string("key ") + keys[random() % std::size(keys)] + "\n";
            } else if (pick < 95) {
                focused = !focused;
                action = fmt::format("focus {}\n", focused ? 1 : 0);
            } else {
                action = fmt::format("wait {:.2f}\n", seconds());
            }
            std::optional<Json> next = game.Ask(action + "state\n", "frame");
            ASSERT_TRUE(next) << "the game ended after " << action;
            ++states;
            ASSERT_EQ(RecordProblem(*next), "") << action << next->dump();
            ASSERT_EQ(StepProblem(*state, *next), "") << action << next->dump();
            state = std::move(next);

            const double time = (*state)["time"].get<double>();
            // A full-screen advert (the developer's panel can ask for one) holds the controls
            // while it shows, and the options panel pauses them while it is open: that is not
            // the game losing them.
            const bool covered = std::any_of(
                (*state)["screens"].begin(), (*state)["screens"].end(), [](const Json& screen) {
                    return screen.contains("advert") || screen.contains("options");
                });
            const bool needsCleaning = (*state)["cleaningState"].is_string() &&
                                       (*state)["cleaningState"] != "Clear" && !covered;
            if ((*state)["cleaningState"].is_string()) {
                seenStates.insert((*state)["cleaningState"].get<std::string>());
            }
            if (needsCleaning && !(*state)["controls"].get<bool>()) {
                if (offSince < 0) {
                    offSince = time;
                }
                if (time - offSince > longestOff) {
                    longestOff = time - offSince;
                    offScreens = (*state)["screens"].dump();
                }
            } else {
                offSince = -1;
            }
        }
        game.Send("focus 1\n");
        last = state;
        EXPECT_THAT(game.errors, testing::IsEmpty());
        ASSERT_EQ(game.End(), 0) << "the game did not end normally";
    }
    EXPECT_EQ(states, kActions / kRuns * kRuns);
    EXPECT_LE(longestOff, 1.0) << "controls off with cleaning to do, screens: " << offScreens;
    EXPECT_GT(tapped, 0);
    std::string seen;
    for (const std::string& s : seenStates) {
        seen += s + " ";
    }
    std::cout << states << " states after " << kActions << " random actions in " << kRuns
              << " runs, " << tapped << " taps on the screens' elements, " << closed
              << " advert closes, states seen: " << seen << ", money at the end "
              << (*last)["money"] << ", sold " << (*last)["cleanHouses"].dump()
              << ", longest time with the controls off while dirty: " << longestOff << " s\n";
    std::filesystem::remove_all(folder);
}

}  // namespace
