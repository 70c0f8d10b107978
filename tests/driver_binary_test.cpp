#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

// The bot's sweep logs a swipe every frame: the log file keeps each, the terminal shows the bot's
// steps alone unless asked for every line.
TEST_F(DriverBinaryTest, TheTerminalShowsTheBotsStepsAndTheLogFileEverySwipe) {
    std::ofstream(folder / "watch.txt") << "wait 3\nquit\n";
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        std::filesystem::remove(folder / "sudsville.log");
        const GameRun run =
            RunGame(std::string("--headless --autoplay --seed 3 ") + (verbose ? "--verbose " : "") +
                        DataDir() + " --script " + (folder / "watch.txt").string(),
                    true);
        ASSERT_EQ(run.status, 0);
        int swipes = 0;
        int steps = 0;
        for (const std::string& line : run.lines) {
            swipes += line.find("Swipe ") != std::string::npos;
            steps += line.find("autoplay: foaming 1_1") != std::string::npos;
        }
        EXPECT_EQ(steps, 1);
        if (verbose) {
            EXPECT_GT(swipes, 30);
        } else {
            EXPECT_EQ(swipes, 0);
            EXPECT_LT(run.lines.size(), 10u);
        }
        std::ifstream log(folder / "sudsville.log");
        const std::string text((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Swipe "), std::string::npos);
        EXPECT_NE(text.find("autoplay: foaming 1_1"), std::string::npos);
    }
}

TEST_F(DriverBinaryTest, UnreadableScriptOrBadArgumentsEndWithStatusTwo) {
    EXPECT_EQ(
        RunGame("--headless " + DataDir() + " --script " + (folder / "missing").string()).status,
        2);
    EXPECT_EQ(RunGame("--headless --fps 0").status, 2);
    EXPECT_EQ(RunGame("--no-such-flag").status, 2);
    EXPECT_EQ(RunGame("--version").status, 0);
}

TEST_F(DriverBinaryTest, AFolderAsTheScriptEndsWithStatusTwo) {
    const GameRun run = RunGame("--headless " + DataDir() + " --script " + folder.string(), true);
    EXPECT_EQ(run.status, 2);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_THAT(run.lines.back(), ::testing::HasSubstr("is a folder"));
}

// The first game holds the folder for as long as it runs; a second one on it is refused and told
// how to run beside it.
TEST_F(DriverBinaryTest, ASecondGameOnTheSameDataFolderIsRefused) {
    const std::string first =
        std::string(SUDSVILLE_BINARY) + " --headless " + DataDir() + " --script - >/dev/null 2>&1";
    FILE* running = popen(first.c_str(), "w");
    ASSERT_NE(running, nullptr);
    for (int i = 0; i < 200 && !std::filesystem::exists(folder / "sudsville.lock"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const GameRun second = RunGame("--headless " + DataDir() + " --script /dev/null", true);
    EXPECT_EQ(second.status, 2);
    ASSERT_FALSE(second.lines.empty());
    EXPECT_THAT(second.lines.back(), ::testing::HasSubstr(folder.string()));
    EXPECT_THAT(second.lines.back(), ::testing::HasSubstr("--data-dir"));

    std::fputs("frames 2\nquit\n", running);
    const int status = pclose(running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Once the first has ended, the folder is free again.
    EXPECT_EQ(RunGame("--headless " + DataDir() + " --script - <<'EOF'\nquit\nEOF").status, 0);
}

TEST_F(DriverBinaryTest, HelpListsEveryScriptCommand) {
    const GameRun run = RunGame("--help");
    EXPECT_EQ(run.status, 0);
    std::string help;
    for (const std::string& line : run.lines) {
        help += line + "\n";
    }
    for (const char* line : {"  frames N", "  drag X1 Y1 X2 Y2 S", "  tapui NAME", "  build D B",
                             "  screenshot FILE", "  quit"}) {
        EXPECT_THAT(help, ::testing::HasSubstr(line));
    }
}

// A script run waiting for its next line, or in the middle of a long wait, ends on SIGTERM and
// SIGINT as a normal run does. The signal comes once the run has answered its first command, so
// the game is past its start-up, where the handlers are set, however busy the machine is.
TEST_F(DriverBinaryTest, ScriptRunEndsOnTerminationSignals) {
    for (const char* script : {"", "wait 100000\n"}) {
        for (int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(script) + " signal " + std::to_string(signal));
            int input[2];
            int output[2];
            ASSERT_EQ(pipe(input), 0);
            ASSERT_EQ(pipe(output), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                dup2(input[0], STDIN_FILENO);
                dup2(output[1], STDOUT_FILENO);
                close(input[1]);
                close(output[0]);
                const std::string dir = folder.string();
                execl(SUDSVILLE_BINARY, SUDSVILLE_BINARY, "--headless", "--data-dir", dir.c_str(),
                      "--script", "-", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(input[0]);
            close(output[1]);
            const std::string lines = std::string("frames 2\nstate\n") + script;
            ASSERT_EQ(write(input[1], lines.data(), lines.size()),
                      static_cast<ssize_t>(lines.size()));
            // The state's answer, within a minute even under the sanitizers on a loaded machine.
            pollfd answer{output[0], POLLIN, 0};
            char first = 0;
            const bool answered = poll(&answer, 1, 60000) == 1 && read(output[0], &first, 1) == 1;
            EXPECT_TRUE(answered) << "no answer to the first command";
            kill(child, signal);
            int status = 0;
            pid_t ended = 0;
            for (int i = 0; i < 600 && ended == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ended = waitpid(child, &status, WNOHANG);
            }
            if (ended == 0) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
            }
            close(input[1]);
            close(output[0]);
            EXPECT_EQ(ended, child) << "still running 30 s after the signal";
            EXPECT_TRUE(WIFEXITED(status));
        }
    }
}

}  // namespace
