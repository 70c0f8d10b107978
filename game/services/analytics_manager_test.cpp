/*
 * Checks the analytics reports from both ends: what the engine's service accepted, and what the
 * SDK was told as noted in the engine's outside calls. The fixture turns those notes into short
 * strings, so one comparison covers names, parameters and order. The last test leaves the fixture
 * aside and runs an engine on a folder of its own, to follow reports into the outbox file.
 */
#include "game/services/analytics_manager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics_service.h"
#include "game/app/root/main.h"
#include "packages/analytics/analytics_sdk.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

using ::testing::ElementsAre;

class AnalyticsManagerTest : public testing::ProgressTest {
protected:
    engine::AnalyticsService& service() { return engine.Service<engine::AnalyticsService>(); }

    // What the SDK was told, as noted in the outside calls: "name" or "name building=N", "flush".
    std::vector<std::string> SdkCalls() const {
        // Entries keep the order in which they were recorded, so a flush can be checked against
        // the reports around it. Entries of other kinds are skipped and do not disturb the
        // comparison.
        std::vector<std::string> calls;
        for (const auto& call : engine.outsideCalls.entries()) {
            if (call.contains("flush")) {
                calls.push_back("flush");
            } else if (call.contains("analytics")) {
                std::string text = call["analytics"]["name"];
                if (call["analytics"]["params"].contains("building")) {
                    // dump() writes the number as JSON text, so 23 becomes " building=23".
                    text += " building=" + call["analytics"]["params"]["building"].dump();
                }
                calls.push_back(text);
            }
        }
        return calls;
    }

    int CountInfo(const std::string& message) const {
        return CountLogged(engine::LogType::Info, message);
    }
};

TEST_F(AnalyticsManagerTest, ASaleIsReportedToBothWithDistrictTimesTenPlusBuilding) {
    AnalyticsManager::OnHouseSold(2, 3);
    // A two-digit district shows that the code is a sum and not a pair of digits: 12 x 10 + 6 =
    // 126.
    AnalyticsManager::OnHouseSold(12, 6);
    // ASSERT, not EXPECT: the lines below index into the list, so the test has to stop here if a
    // report is missing.
    ASSERT_EQ(service().sent().size(), 2u);
    EXPECT_EQ(service().sent()[0].name, "House_Sold");
    EXPECT_EQ(std::get<int>(service().sent()[0].params.at("building")), 23);
    EXPECT_EQ(std::get<int>(service().sent()[1].params.at("building")), 126);
    EXPECT_THAT(SdkCalls(), ElementsAre("House_Sold building=23", "House_Sold building=126"));
    EXPECT_EQ(CountInfo("Ok"), 2);
}

TEST_F(AnalyticsManagerTest, ARefusedSaleIsLoggedByNameAndTheSdkStillGetsIt) {
    // Makes the service refuse the report. The SDK's copy must not depend on that result, which
    // the last expectation checks.
    service().refuseWith = engine::AnalyticsResult::AnalyticsDisabled;
    AnalyticsManager::OnHouseSold(1, 2);
    EXPECT_TRUE(service().sent().empty());
    EXPECT_EQ(CountInfo("The error is AnalyticsDisabled"), 1);
    EXPECT_EQ(CountInfo("Ok"), 0);
    EXPECT_THAT(SdkCalls(), ElementsAre("House_Sold building=12"));
}

TEST_F(AnalyticsManagerTest, AdvertReportsGoToBothWithoutParameters) {
    AnalyticsManager::OnAdShowed();
    AnalyticsManager::OnRewardedShowed();
    ASSERT_EQ(service().sent().size(), 2u);
    EXPECT_EQ(service().sent()[0].name, "AD_Showed");
    EXPECT_TRUE(service().sent()[1].params.empty());
    EXPECT_THAT(SdkCalls(), ElementsAre("AD_Showed", "Rewarded_AD_Showed"));
}

TEST_F(AnalyticsManagerTest, EachFocusLossSendsTheBufferAndGainingSendsNothing) {
    GameEventsController& hub = MakeHub();
    std::vector<bool> initialised;
    AnalyticsManager::Initialize([&](bool ok) { initialised.push_back(ok); });
    EXPECT_THAT(initialised, ElementsAre(true));
    EXPECT_TRUE(AnalyticsManager::isInitialized);
    AnalyticsManager::OnAdShowed();
    // Two losses in a row must give two flushes, the second with nothing new to send; the return
    // of focus must add no third.
    hub.ApplicationFocus(false);
    hub.ApplicationFocus(false);
    hub.ApplicationFocus(true);
    EXPECT_THAT(SdkCalls(), ElementsAre("AD_Showed", "flush", "flush"));
    EXPECT_EQ(analytics::AnalyticsSdk::Instance().buffered(), 0u);
}

// The SDK's outbox in a data folder of its own: sent on flush, the rest at exit, nothing lost.
TEST(AnalyticsOutboxTest, ReportsReachTheOutboxOnFlushAndAtExit) {
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-outbox-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process number may have left; old lines would break
    // the exact comparisons below.
    std::filesystem::remove_all(folder);
    // Opens the file afresh on each call, so it sees what has been written so far. A file that
    // does not exist yet gives an empty list, because the first getline fails.
    auto lines = [&] {
        std::vector<std::string> names;
        std::ifstream in(folder / analytics::AnalyticsSdk::kOutboxName);
        for (std::string line; std::getline(in, line);) {
            names.push_back(nlohmann::json::parse(line)["name"]);
        }
        return names;
    };
    {
        engine::EngineOptions options;
        options.dataDir = folder;
        options.logToStderr = false;
        // Lives only to the end of this block. Its destruction stands for the game's exit, so the
        // final check has to come after the block.
        engine::Engine engine(options);
        auto& sdk = analytics::AnalyticsSdk::Instance();
        sdk.ReportEvent("AD_Showed");
        EXPECT_TRUE(lines().empty());  // buffered
        sdk.SendEventsBuffer();
        EXPECT_THAT(lines(), ElementsAre("AD_Showed"));
        // Left unflushed on purpose: only the exit can bring this report into the file.
        sdk.ReportEvent("House_Sold", {{"building", 11}});
    }
    EXPECT_THAT(lines(), ElementsAre("AD_Showed", "House_Sold"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
