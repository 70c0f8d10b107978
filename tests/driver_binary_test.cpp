#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"

namespace {

using testing_support::GameRun;
using testing_support::RunGame;
using DriverBinaryTest = testing_support::GameBinaryTest;

TEST_F(DriverBinaryTest, ScriptFromStandardInputAnswersOneJsonLinePerCommand) {
    const GameRun run = RunGame("--headless --seed 3 " + DataDir() +
                                " --script - <<'EOF'\nframes 3\nstate\nbogus\nquit\nstate\nEOF");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const auto state = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(state["frame"], 3);
    EXPECT_THAT(nlohmann::json::parse(run.lines[1])["error"].get<std::string>(),
                ::testing::HasSubstr("line 3"));
}

TEST_F(DriverBinaryTest, ScriptFileRunsAndTheGameSceneStartsOnce) {
    std::ofstream(folder / "s.txt") << "wait 1\nlog\nscene 1\nframes 5\nlog\n";
    const GameRun run =
        RunGame("--headless " + DataDir() + " --script " + (folder / "s.txt").string());
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::string first = run.lines[0];
    EXPECT_THAT(first, ::testing::HasSubstr("scene was loaded"));
    EXPECT_THAT(first, ::testing::HasSubstr("started app ver "));
    EXPECT_THAT(run.lines[1], ::testing::HasSubstr("scene was loaded"));
    EXPECT_THAT(run.lines[1], ::testing::Not(::testing::HasSubstr("started app ver")));
}

TEST_F(DriverBinaryTest, UnreadableScriptOrBadArgumentsEndWithStatusTwo) {
    EXPECT_EQ(
        RunGame("--headless " + DataDir() + " --script " + (folder / "missing").string()).status,
        2);
    EXPECT_EQ(RunGame("--headless --fps 0").status, 2);
    EXPECT_EQ(RunGame("--no-such-flag").status, 2);
    EXPECT_EQ(RunGame("--version").status, 0);
}

}  // namespace
