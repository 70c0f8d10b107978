// A monkey at the controls: thousands of random taps, drags, keys and focus changes through the
// script driver, from a fixed seed. The game must not crash, and while the building still needs
// cleaning the controls may be off only for the short foam and wash animations (0.5 s each) or
// while an advert covers the screen, never for more than a second otherwise.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using Json = nlohmann::json;
using testing_support::RunGame;

// The default window is 540 x 960 pixels; the monkey reaches a little past its edges too.
std::string MonkeyScript(unsigned seed, int actions) {
    std::mt19937 random(seed);
    auto x = [&] { return std::uniform_int_distribution<int>(-20, 560)(random); };
    auto y = [&] { return std::uniform_int_distribution<int>(-20, 980)(random); };
    auto seconds = [&] { return std::uniform_real_distribution<double>(0.02, 0.6)(random); };
    const char* keys[] = {"space", "return", "escape", "a", "z", "0", "up", "down", "f1"};
    std::ostringstream script;
    script << "scene 1\nwait 0.5\n";
    bool focused = true;
    for (int i = 0; i < actions; ++i) {
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        if (pick < 35) {
            script << fmt::format("tap {} {}\n", x(), y());
        } else if (pick < 75) {
            script << fmt::format("drag {} {} {} {} {:.2f}\n", x(), y(), x(), y(), seconds());
        } else if (pick < 82) {
            script << fmt::format("down {} {}\nmove {} {}\nframes 2\nup {} {}\n", x(), y(), x(),
                                  y(), x(), y());
        } else if (pick < 90) {
            script << "key " << keys[random() % std::size(keys)] << "\n";
        } else if (pick < 95) {
            focused = !focused;
            script << "focus " << (focused ? 1 : 0) << "\n";
        } else {
            script << fmt::format("wait {:.2f}\n", seconds());
        }
        script << "state\n";
    }
    script << "focus 1\nstate\nquit\n";
    return script.str();
}

TEST(MonkeyTest, RandomInputNeverCrashesNorLeavesTheControlsOffWhileThereIsCleaningToDo) {
    const std::string folder = testing::TempDir() + "sudsville-monkey-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string scriptFile = folder + "/monkey.txt";
    constexpr unsigned kSeed = 20261224;
    constexpr int kActions = 3000;
    { std::ofstream(scriptFile) << MonkeyScript(kSeed, kActions); }
    const auto run = RunGame(
        fmt::format("--headless --seed {} --data-dir {} --script {}", kSeed, folder, scriptFile));
    ASSERT_EQ(run.status, 0) << "the game did not end normally";

    int states = 0;
    double offSince = -1;  // game time since when the controls are off with cleaning to do
    double longestOff = 0;
    std::string seenStates;
    for (const std::string& line : run.lines) {
        const Json answer = Json::parse(line, nullptr, false);
        ASSERT_FALSE(answer.is_discarded()) << line;
        ASSERT_FALSE(answer.contains("error")) << line;
        ++states;
        const double time = answer["time"].get<double>();
        // A full-screen advert (the developer's panel can ask for one) holds the controls while
        // it shows: that is not the game losing them.
        const bool advertShown =
            std::any_of(answer["screens"].begin(), answer["screens"].end(),
                        [](const Json& screen) { return screen.contains("advert"); });
        const bool needsCleaning = answer["cleaningState"].is_string() &&
                                   answer["cleaningState"] != "Clear" && !advertShown;
        if (answer["cleaningState"].is_string() &&
            seenStates.find(answer["cleaningState"].get<std::string>()) == std::string::npos) {
            seenStates += answer["cleaningState"].get<std::string>() + " ";
        }
        if (needsCleaning && !answer["controls"].get<bool>()) {
            if (offSince < 0) {
                offSince = time;
            }
            longestOff = std::max(longestOff, time - offSince);
        } else {
            offSince = -1;
        }
    }
    EXPECT_EQ(states, kActions + 1);
    EXPECT_LE(longestOff, 1.0) << "controls off with cleaning to do; states seen: " << seenStates;
    std::cout << states << " states after " << kActions
              << " random actions, states seen: " << seenStates
              << ", longest time with the controls off while dirty: " << longestOff << " s\n";
    std::filesystem::remove_all(folder);
}

}  // namespace
