// A run nobody watches (./play on a machine without a display): one line saying what the run
// does, then one line for each building sold, and nothing of the log on the terminal, which the
// log file keeps whole.
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>

#include "tests/game_run.h"

namespace {

class ProgressLinesTest : public testing_support::GameBinaryTest {};

TEST_F(ProgressLinesTest, TheTerminalShowsOneLineABuildingSoldAndTheLogFileKeepsEverything) {
    // Adverts end at once: the bot leaves them to the script, and this one only watches.
    std::ofstream(folder / "watch.txt") << "ads instant on\nwait 40\nquit\n";
    const testing_support::GameRun run =
        RunGame("--headless --autoplay --progress --seed 7 " + DataDir() + " --script " +
                    (folder / "watch.txt").string(),
                true);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(run.lines[0], ::testing::HasSubstr("plays by itself"));
    EXPECT_THAT(run.lines[0],
                ::testing::EndsWith("every log line is in " + (folder / "sudsville.log").string()));
    EXPECT_THAT(run.lines[1],
                ::testing::MatchesRegex("district 1  building 1_1  foam [0-9]+\\.[0-9] s  wash "
                                        "[0-9]+\\.[0-9] s  sold: profit -?[0-9]+, money [0-9]+"));
    std::ifstream file(folder / "sudsville.log");
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_THAT(log, ::testing::HasSubstr("autoplay: 1_1 washed in"));
    EXPECT_THAT(log, ::testing::HasSubstr("autoplay: selling 1_1"));
}

}  // namespace
