#include "game/services/ad_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/analytics/analytics_service.h"
#include "game/app/root/main.h"
#include "packages/ads/ad_network.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// A live root with its hub and the advert facade, as the initializer leaves them.
class AdManagerTest : public testing::ProgressTest {
protected:
    AdManagerTest() {
        network().settings = ads::Settings{};
        network().settings.loadLatency = 0.5;
        MakeHub();
        adManager = Main::instance()->gameObject()->AddComponent<AdManager>();
        Main::instance()->components->adManager = adManager;
    }

    ads::AdNetwork& network() { return ads::AdNetwork::Instance(); }
    void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    // The messages logged so far that are among `wanted`, in order.
    std::vector<std::string> Logged(const std::vector<std::string>& wanted) const {
        std::vector<std::string> found;
        for (const engine::LogEntry& entry : logged) {
            if (std::find(wanted.begin(), wanted.end(), entry.message) != wanted.end()) {
                found.push_back(entry.message);
            }
        }
        return found;
    }

    // The analytics reports noted so far, by name.
    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        for (const auto& call : engine.outsideCalls.entries()) {
            if (call.contains("analytics")) {
                names.push_back(call["analytics"]["name"]);
            }
        }
        return names;
    }

    // A request whose callbacks write into `journal` ("success" noting the reports so far).
    void Request(std::vector<std::string>& journal, const std::string& tag = "") {
        adManager->ShowRewarded(
            [this, &journal, tag] {
                journal.push_back(tag + "success after " +
                                  (Reports().empty() ? "nothing" : Reports().back()));
            },
            [&journal, tag] { journal.push_back(tag + "fail"); });
    }

    AdManager* adManager = nullptr;
};

TEST_F(AdManagerTest, NotReadyFailsBeforeShowRewardedReturns) {
    std::vector<std::string> journal;
    Request(journal);  // the network has not even started
    EXPECT_THAT(journal, ElementsAre("fail"));
    EXPECT_THAT(Logged({"Ad Starts", "rewarded not ready."}),
                ElementsAre("Ad Starts", "rewarded not ready."));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AdManagerTest, AWatchedAdvertRewardsThenClosesEachOnce) {
    network().settings.instant = true;
    Advance(2);  // started and loaded
    ASSERT_TRUE(adManager->adNetworkWrapper->isRewardedLoaded);
    std::vector<std::string> journal;
    Request(journal);
    EXPECT_TRUE(journal.empty());
    Advance(1);
    EXPECT_THAT(journal, ElementsAre("success after Rewarded_AD_Showed", "fail"));
    EXPECT_THAT(Reports(), ElementsAre("Rewarded_AD_Showed"));
    EXPECT_THAT(Logged({"OnRewardedAdLoadedEvent", "OnRewardedAdDisplayedEvent"}),
                ElementsAre("OnRewardedAdLoadedEvent", "OnRewardedAdDisplayedEvent",
                            "OnRewardedAdLoadedEvent"));  // loaded again after closing
}

TEST_F(AdManagerTest, ClosingEarlyOnlyFailsAndReportsNothing) {
    Advance(2);
    std::vector<std::string> journal;
    Request(journal);
    Advance(5);
    network().OnCloseTapped();
    Advance(12);
    EXPECT_THAT(journal, ElementsAre("fail"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AdManagerTest, TheLaterOfTwoRequestsGetsTheShowingAdvertsOutcome) {
    Advance(2);
    std::vector<std::string> journal;
    Request(journal, "first ");
    Advance(1);
    Request(journal, "second ");  // the advert is used up: not ready, fails at once
    EXPECT_THAT(journal, ElementsAre("second fail"));
    Advance(15);
    network().OnCloseTapped();
    EXPECT_THAT(journal, ElementsAre("second fail", "second success after Rewarded_AD_Showed",
                                     "second fail"));
}

// A display failure is the end of the request: nothing showed, so no close will follow.
TEST_F(AdManagerTest, AnAdvertThatFailsToDisplayFailsTheRequestOnceAndLoadsAgain) {
    network().settings.mode = ads::Mode::FailDisplay;
    Advance(2);
    ASSERT_TRUE(adManager->adNetworkWrapper->isRewardedLoaded);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::vector<std::string> journal;
        Request(journal);
        Advance(0.1);
        EXPECT_THAT(journal, ElementsAre("fail"));
        Advance(1);  // loaded again: the next request reaches the network once more
        EXPECT_THAT(journal, ElementsAre("fail"));
        EXPECT_TRUE(network().IsRewardedAdReady(AdNetworkWrapper::rewardedAdUnitId));
    }
    EXPECT_EQ(Logged({"OnRewardedAdFailedToDisplayEvent"}).size(), 2u);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AdManagerTest, TheBannerIsTriedEveryThreeSecondsUntilItHasLoaded) {
    network().settings.loadLatency = 7;
    Advance(0.3);  // started; the banner loads from now on for 7 s
    adManager->ShowBanner(true);
    const std::vector<std::string> attempt{"banner show starts "};
    EXPECT_EQ(Logged(attempt).size(), 1u);
    Advance(3.05);
    EXPECT_EQ(Logged(attempt).size(), 2u);
    Advance(3);
    EXPECT_EQ(Logged(attempt).size(), 3u);
    EXPECT_FALSE(network().bannerOnScreen());
    Advance(3);  // loaded at 7.3 s, shown by the attempt at 9 s
    EXPECT_EQ(Logged(attempt).size(), 4u);
    EXPECT_TRUE(network().bannerOnScreen());
    Advance(7);
    EXPECT_EQ(Logged(attempt).size(), 4u);  // the attempts have stopped
}

TEST_F(AdManagerTest, AnInterstitialRequestIsReportedEvenWhenNoneIsLoaded) {
    network().settings.mode = ads::Mode::NoFill;
    Advance(2);
    adManager->ShowInterstitialAd();
    Frames(1);
    EXPECT_FALSE(network().showing());
    EXPECT_THAT(Reports(), ElementsAre("AD_Showed"));
    EXPECT_THAT(Logged({"Short Ad has been showed"}), ElementsAre("Short Ad has been showed"));
}

TEST_F(AdManagerTest, AFailedReloadClearsLoadedAndTheRetryThreeSecondsLaterSetsItAgain) {
    network().settings.instant = true;
    Advance(1);
    ASSERT_TRUE(adManager->adNetworkWrapper->isRewardedLoaded);
    network().settings.mode = ads::Mode::NoFill;
    adManager->ShowRewarded();
    Advance(0.2);  // watched and closed: the reload after it fails at 0.5 s
    EXPECT_TRUE(adManager->adNetworkWrapper->isRewardedLoaded);  // showing does not clear it
    Advance(0.5);
    EXPECT_FALSE(adManager->adNetworkWrapper->isRewardedLoaded);
    network().settings.mode = ads::Mode::Watch;
    Advance(3);  // the retry is under way
    EXPECT_FALSE(adManager->adNetworkWrapper->isRewardedLoaded);
    Advance(0.6);
    EXPECT_TRUE(adManager->adNetworkWrapper->isRewardedLoaded);
    EXPECT_EQ(Logged({"OnRewardedAdFailedEvent"}).size(), 1u);
}

TEST_F(AdManagerTest, HidingTheBannerLeavesAPendingAttemptToShowIt) {
    network().settings.loadLatency = 2;
    Advance(0.3);
    adManager->ShowBanner(true);
    adManager->ShowBanner(false);
    Advance(2.5);
    EXPECT_FALSE(network().bannerOnScreen());  // loaded, but nobody has shown it since
    Advance(0.6);
    EXPECT_TRUE(network().bannerOnScreen());  // the attempt made before the hide
}

}  // namespace
}  // namespace game
