// Runs the built game binary the way outside checks do and reads its answers.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
};

GameRun RunGame(const std::string& arguments) {
    const std::string command = std::string(SUDSVILLE_BINARY) + " " + arguments + " 2>/dev/null";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::string line;
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DriverBinaryTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sudsville-driver-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string DataDir() const { return "--data-dir " + folder.string(); }
};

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
