#pragma once

// Runs the built game binary the way outside checks do and reads its answers.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;
};

// The answers on standard output, line by line; with `withLog` the log lines on standard error
// come in among them.
// The game runs with the locale `lang` alone (English by default, whatever the machine's), so
// that the texts are the ones tests expect.
inline GameRun RunGame(const std::string& arguments, bool withLog = false,
                       const std::string& lang = "C.UTF-8") {
    const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + lang + " " +
                                std::string(SUDSVILLE_BINARY) + " " + arguments +
                                (withLog ? " 2>&1" : " 2>/dev/null");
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

class GameBinaryTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sudsville-run-" + std::to_string(getpid()));
    void SetUp() override {
        std::filesystem::create_directories(folder);
        if (acceptTerms) {
            AcceptTerms();
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string DataDir() const { return "--data-dir " + folder.string(); }

    // A run that only taps the terms' accept button, as a player did before the test: later
    // runs start in the game scene. Tests of the first run itself clear `acceptTerms` in their
    // constructor.
    void AcceptTerms() const {
        const std::filesystem::path script = folder / "accept-terms.txt";
        std::ofstream(script) << "frames 1\ntapui TermsAcceptButton\nquit\n";
        RunGame("--headless " + DataDir() + " --script " + script.string());
        std::filesystem::remove(script);
    }
    bool acceptTerms = true;
};

}  // namespace testing_support
