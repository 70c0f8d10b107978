/*
 * Runs the service against a file that may not grow past a limit, and compares its answers with
 * what reached the disk. The answers are counted as taken or refused, then checked against the
 * warnings logged, the lines in the outbox and the `sent()` list.
 */
#include "engine/analytics/analytics_service.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/file_size_limit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A last piece without a newline is returned as a line too, so a half-written event would show up
// in the count.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// On a disk that fills up, the service answers Ok for exactly the events that are in the file,
// each of them whole; the others are answered WriteFailed.
TEST(AnalyticsServiceTest, AnEventThatCannotBeWrittenIsAFailureAndLeavesNoPartOfItInTheOutbox) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-service-" + std::to_string(getpid()));
    // Lines left by an earlier run with the same process id would upset the counts.
    fs::remove_all(folder);
    {
        EngineOptions options;
        options.dataDir = folder;
        options.logToStderr = false;
        Engine engine(options);
        int warnings = 0;
        engine.log.Subscribe([&](const LogEntry& e) { warnings += e.type == LogType::Warning; });
        AnalyticsService service(engine);
        // This event also creates the outbox, whose size is read next.
        ASSERT_EQ(service.CustomEvent("First"), AnalyticsResult::Ok);
        const fs::path outbox = folder / AnalyticsService::kOutboxName;
        // Each event below takes more than 300 bytes, so at most two of the twenty fit into 700.
        const auto room = static_cast<rlim_t>(fs::file_size(outbox) + 700);
        int taken = 1;
        int refused = 0;
        {
            testing::FileSizeLimit full(room);
            const std::string long_value(300, 'x');
            for (int i = 0; i < 20; ++i) {
                const AnalyticsResult result = service.CustomEvent("Event", {{"v", long_value}});
                ASSERT_TRUE(result == AnalyticsResult::Ok ||
                            result == AnalyticsResult::WriteFailed);
                (result == AnalyticsResult::Ok ? taken : refused) += 1;
            }
        }
        EXPECT_GT(refused, 0);
        EXPECT_EQ(warnings, refused);
        EXPECT_EQ(Lines(outbox).size(), static_cast<size_t>(taken));
        EXPECT_EQ(service.sent().size(), static_cast<size_t>(taken));
        // A line cut inside its long value would not end with a brace.
        for (const std::string& line : Lines(outbox)) {
            EXPECT_EQ(line.front(), '{');
            EXPECT_EQ(line.back(), '}');
        }
        EXPECT_STREQ(AnalyticsResultName(AnalyticsResult::WriteFailed), "WriteFailed");
        EXPECT_EQ(service.CustomEvent("After"), AnalyticsResult::Ok);  // room again
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
