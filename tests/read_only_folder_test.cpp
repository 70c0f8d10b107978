// A data folder on a read-only disk: the game plays from the record it can read, shows the save
// notice from the start and says so in the log, instead of refusing to start.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game_run.h"
#include "tests/support/read_only_folder.h"

namespace {

using Json = nlohmann::json;

// Runs the game as a reader of the folder; standard output and error together.
testing_support::GameRun RunAsReader(const std::string& dataDir, const std::string& script) {
    int out[2];
    testing_support::GameRun run;
    if (pipe(out) != 0) {
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (!testing_support::ReadOnlyFolder::BecomeReader()) {
            _exit(120);
        }
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        execl(SUDSVILLE_BINARY, SUDSVILLE_BINARY, "--headless", "--data-dir", dataDir.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    std::array<char, 65536> buffer{};
    while (fgets(buffer.data(), buffer.size(), in)) {
        std::string line = buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        run.lines.push_back(line);
    }
    fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ReadOnlyFolderTest : public testing_support::GameBinaryTest {};

TEST_F(ReadOnlyFolderTest, TheGamePlaysFromTheRecordItReadsAndShowsTheSaveNotice) {
    // The terms were accepted in an earlier run; the script lives outside the data folder.
    const std::string script = folder.string() + "-script.txt";
    std::ofstream(script) << "frames 3\nstate\nui\nquit\n";
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path() != data) {
            std::filesystem::rename(entry.path(), data / entry.path().filename());
        }
    }
    testing_support::ReadOnlyFolder readOnly(data);
    const auto run = RunAsReader(data.string(), script);
    std::filesystem::remove(script);

    ASSERT_EQ(run.status, 0);
    const auto states = testing_support::Answers(run, "frame");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["scene"], 1);  // past the terms: the record was read
    EXPECT_EQ(states[0]["termsOfUseAccepted"], true);
    bool noticeShown = false;
    for (const Json& ui : testing_support::Answers(run, "ui")) {
        for (const Json& element : ui["ui"]) {
            noticeShown |= element["name"] == "SaveNoticeText" && element["shown"] == true;
        }
    }
    EXPECT_TRUE(noticeShown);
    bool logged = false;
    for (const std::string& line : run.lines) {
        logged |= line.find("cannot be written") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
