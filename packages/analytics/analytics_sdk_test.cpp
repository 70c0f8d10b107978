#include "packages/analytics/analytics_sdk.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/file_size_limit.h"

namespace analytics {
namespace {

namespace fs = std::filesystem;

size_t LinesIn(const fs::path& file) {
    size_t lines = 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// A send on a full disk keeps the reports; the next send with room writes them, once each.
TEST(AnalyticsSdkTest, ReportsASendCouldNotWriteStayForTheNextSend) {
    const fs::path folder =
        fs::temp_directory_path() / ("sudsville-sdk-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path outbox = folder / AnalyticsSdk::kOutboxName;
    {
        engine::EngineOptions options;
        options.dataDir = folder;
        options.logToStderr = false;
        engine::Engine engine(options);
        AnalyticsSdk& sdk = AnalyticsSdk::Instance();
        for (int i = 0; i < 60; ++i) {
            sdk.ReportEvent("House_Sold", {{"building", i}});
        }
        {
            engine::testing::FileSizeLimit full(1000);  // room for a few reports only
            sdk.SendEventsBuffer();
        }
        EXPECT_EQ(sdk.buffered(), 60u);
        EXPECT_EQ(LinesIn(outbox), 0u);  // nothing half written either
        sdk.SendEventsBuffer();
        EXPECT_EQ(sdk.buffered(), 0u);
        EXPECT_EQ(LinesIn(outbox), 60u);
    }
    EXPECT_EQ(LinesIn(outbox), 60u);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace analytics
