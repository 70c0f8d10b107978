/*
 * Checks the log at both ends: what subscribers and the break hook receive, and what lands in the
 * log file and on stderr. The LogTest cases write through the static Log functions to the
 * fixture's engine and look at the entries it collected. The LogFileTest cases build an Engine of
 * their own on a temporary data folder, and read the results only after the inner scope has
 * destroyed it.
 */
#include "engine/core/log.h"

#include <fstream>
#include <sstream>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

class LogTest : public testing::EngineTest {};

TEST_F(LogTest, SubscribersReceiveEveryEntryWithItsContext) {
    GameObject* door = GameObject::Create("Door");
    Log::Info("opened", door);
    Log::Warning("creaks");
    Log::Error("stuck");
    // A component as context is logged under the name of its game object, so the transform gives
    // "Door" just as the object itself does.
    Log::Exception(std::runtime_error("hinge broke"), door->transform());
    // Asserted, not just expected, because the lines below index four entries.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0].context, "Door");
    EXPECT_EQ(logged[1].type, LogType::Warning);
    EXPECT_EQ(logged[2].type, LogType::Error);
    EXPECT_EQ(logged[3].type, LogType::Exception);
    EXPECT_EQ(logged[3].message, "hinge broke");
    EXPECT_EQ(logged[3].context, "Door");
}

TEST_F(LogTest, OnlyErrorsThatAskForItRequestADebuggingBreak) {
    int breaks = 0;
    engine.log.SetBreakHook([&] { ++breaks; });
    Log::Error("no pause");
    Log::Info("not an error", nullptr);
    Log::Error("pause", nullptr, true);
    // Two errors were written, but only the one that passed true for requestBreak counts.
    EXPECT_EQ(engine.log.breakRequests(), 1);
#ifndef NDEBUG
    EXPECT_EQ(breaks, 1);
#endif
}

TEST_F(LogTest, SubscriberThatLogsDoesNotHearItself) {
    int heard = 0;
    // "echo" is written while "call" is still being delivered. If the nested entry came back to
    // this subscriber, it would log again each time and never finish.
    engine.log.Subscribe([&](const LogEntry&) {
        ++heard;
        Log::Info("echo");
    });
    Log::Info("call");
    EXPECT_EQ(heard, 1);
}

TEST(LogFileTest, EntriesReachTheLogFileInTheDataFolder) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("sudsville-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        EngineOptions options;
        options.logToStderr = false;
        options.dataDir = folder;
        Engine engine(options);
        Log::Warning("written down");
    }
    std::ifstream in(folder / "sudsville.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("written down"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// A headless run's terminal shows what its reader wants (warnings, errors, notices) while the
// log file keeps every line; told to, the terminal shows every line too.
TEST(LogFileTest, TheTerminalShowsWarningsErrorsAndNoticesAndTheFileEverything) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sudsville-log-terminal-" + std::to_string(getpid()));
    const char* const lines[] = {"info line", "notice line", "warning line", "error line"};
    for (const bool every : {false, true}) {
        SCOPED_TRACE(every);
        // The log appends to its file, so lines left by the first pass would satisfy the second
        // one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::testing::internal::CaptureStderr();
        {
            EngineOptions options;
            options.dataDir = folder;
            options.logEveryLineToStderr = every;
            Engine engine(options);
            Log::Info(lines[0]);
            Log::Notice(lines[1]);
            Log::Warning(lines[2]);
            Log::Error(lines[3]);
        }
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        std::ifstream in(folder / "sudsville.log");
        std::stringstream file;
        file << in.rdbuf();
        for (const char* line : lines) {
            EXPECT_NE(file.str().find(line), std::string::npos) << line;
            // Comparing pointers is enough, as line is copied from the array. With every false,
            // only "info line" must be missing from the terminal; with every true, all four must
            // show.
            const bool shown = every || line != lines[0];
            EXPECT_EQ(terminal.find(line) != std::string::npos, shown) << line << "\n" << terminal;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(LogFileTest, ALinkPlantedAsTheLogFileIsNotWrittenThrough) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-log-link-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto target = folder / "somebody-elses-file";
    std::ofstream(target) << "theirs\n";
    // The link is in place before the engine starts, so the log file's name is already taken when
    // the log opens it.
    std::filesystem::create_symlink(target, folder / "sudsville.log");
    {
        EngineOptions options;
        options.logToStderr = false;
        options.dataDir = folder;
        Engine engine(options);
        Log::Warning("must not land in the target");
    }
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    // The whole text is compared, so appending to the target fails the test as surely as
    // truncating it.
    EXPECT_EQ(text.str(), "theirs\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
