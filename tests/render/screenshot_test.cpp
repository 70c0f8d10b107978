/*
 * Starts the built game as a separate process with a short script and judges its screenshot
 * command from outside, by the text it prints and the PNG it leaves on disk. The fixture gives
 * each test an empty scratch folder, which holds the script, the game's data and the picture. The
 * tests cover a picture that succeeds, then a missing folder, a headless run and a file size
 * limit, which must answer with an error line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/renderer.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game with a script and returns what it printed.
std::string RunGame(const std::string& arguments, const std::string& script, const fs::path& dir) {
    const fs::path scriptFile = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is flushed to disk
    // before the game opens it.
    std::ofstream(scriptFile) << script;
    const std::string command = std::string(SUDSVILLE_BINARY) + " " + arguments + " --data-dir " +
                                (dir / "data").string() + " --script " + scriptFile.string() +
                                " 2>/dev/null";
    std::string output;
    // If the pipe can't be opened the result is an empty string, the same as from a game that
    // printed nothing.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        // Waits for the game to exit, so the files it wrote can be checked as soon as RunGame
        // returns.
        pclose(pipe);
    }
    return output;
}

class ScreenshotTest : public ::testing::Test {
protected:
    ScreenshotTest() {
        dir_ =
            fs::temp_directory_path() /
            ("sudsville-shot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed and test name may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

public:
    ~ScreenshotTest() override { fs::remove_all(dir_); }

protected:
    fs::path dir_;
};

TEST_F(ScreenshotTest, WindowedScriptWritesAPictureOfTheWindowsSize) {
    const fs::path shot = dir_ / "out.png";
    const std::string out = RunGame(
        "--window 300x500", "scene 1\nwait 1\nscreenshot " + shot.string() + "\nquit\n", dir_);
    // Empty output passes this too; reading the picture below is what proves the game ran.
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    std::string error;
    const auto image = engine::ReadPng(shot.string(), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 500);
    // The game scene's sky once the start fade is over, not an empty frame: the top-left pixel
    // is light blue.
    EXPECT_GT(image->rgba[2], 200);
    // Rules out white, whose blue of 255 would pass the check above.
    EXPECT_GT(image->rgba[2], image->rgba[0]);
}

TEST_F(ScreenshotTest, WriteFailuresAndHeadlessRunsAnswerErrorLines) {
    const std::string windowed = RunGame(
        "--window 200x200",
        "frames 1\nscreenshot " + (dir_ / "no/such/folder.png").string() + "\nquit\n", dir_);
    EXPECT_NE(windowed.find("{\"error\""), std::string::npos) << windowed;
    const std::string headless = RunGame(
        "--headless", "frames 1\nscreenshot " + (dir_ / "x.png").string() + "\nquit\n", dir_);
    EXPECT_NE(headless.find("{\"error\""), std::string::npos) << headless;
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

// On a full disk the picture is not finished: the answer says so and no truncated file stays.
TEST_F(ScreenshotTest, AFullDiskAnswersAnErrorLineAndLeavesNoTruncatedPicture) {
    const fs::path shot = dir_ / "full.png";
    std::string out;
    {
        // The block ends the limit's life before the checks; a 300x500 picture has to need more
        // than these 4096 bytes for the write to fail.
        engine::testing::FileSizeLimit full(4096);  // inherited by the game
        out = RunGame("--window 300x500",
                      "scene 1\nwait 1\nscreenshot " + shot.string() + "\nquit\n", dir_);
    }
    EXPECT_NE(out.find("{\"error\""), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
