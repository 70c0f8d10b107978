/*
 * Drives the AdNetwork singleton through simulated frames and checks what a game would see: the
 * order of its callbacks, whether an advert is ready or showing, and what a pointer ray hits. The
 * fixture subscribes to the events and writes each one as a short string into a shared journal,
 * which the tests compare with the expected sequence. A test starts the network, loads a unit,
 * advances time past the load latency, then shows the advert and advances again. The last test
 * needs no engine and checks how Settings parses its values.
 */
#include "packages/ads/ad_network.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kRewarded = "00000000000000aa";
constexpr const char* kInterstitial = "00000000000000bb";
constexpr const char* kBanner = "00000000000000cc";

class AdNetworkTest : public engine::testing::EngineTest {
protected:
    // Starts from default settings with a load latency of 0.5 s, which is 30 frames in Advance.
    // The waits in the tests are chosen around that number.
    AdNetworkTest() {
        network().settings = Settings{};
        network().settings.loadLatency = 0.5;
        // Makes a handler that writes a fixed word and the unit. The word is captured by value
        // because the handler outlives this call, and the trailing pack swallows further
        // arguments, so one maker fits events with different signatures.
        auto note = [this](const std::string& what) {
            return [this, what](const std::string& unit, auto&&...) {
                seen.push_back(what + " " + unit);
            };
        };
        subscriptions.push_back(network().OnRewardedAdLoadedEvent.Subscribe(note("loaded")));
        subscriptions.push_back(
            network().OnRewardedAdLoadFailedEvent.Subscribe([this](const std::string&, int code) {
                seen.push_back("load failed " + std::to_string(code));
            }));
        subscriptions.push_back(network().OnRewardedAdFailedToDisplayEvent.Subscribe(
            [this](const std::string&, int code) {
                seen.push_back("not shown " + std::to_string(code));
            }));
        subscriptions.push_back(network().OnRewardedAdDisplayedEvent.Subscribe(note("displayed")));
        subscriptions.push_back(network().OnRewardedAdHiddenEvent.Subscribe(note("hidden")));
        subscriptions.push_back(network().OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string& unit, const Reward&) { seen.push_back("reward " + unit); }));
        // Both kinds of advert write "hidden", so only the unit's identifier tells them apart.
        // Interstitial load events and the banner's events are not journalled.
        subscriptions.push_back(network().OnInterstitialHiddenEvent.Subscribe(note("hidden")));
    }

    AdNetwork& network() { return AdNetwork::Instance(); }

    // Started, with a rewarded advert loaded; the journal starts empty.
    void StartWithRewardedLoaded() {
        // Initialisation is asynchronous, so time must pass before the load is asked for. The
        // second wait is twice the load latency, and clearing the journal afterwards drops the
        // "loaded" entry.
        network().InitializeSdk();
        Advance(0.5);
        network().LoadRewardedAd(kRewarded);
        Advance(1);
        seen.clear();
    }

    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.4 s is 24 frames and
    // 15.5 s is 930.
    void Advance(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    std::vector<std::string> seen;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(AdNetworkTest, EachModeGivesItsOrderOfRewardedCallbacks) {
    struct Case {
        const char* name;
        Mode mode;
        bool instant;
        double closeAfter;  // the player's close tap; negative: none
        std::vector<std::string> expected;
    };
    const std::string unit = kRewarded;
    // A tap at 15.5 s falls half a second after the 15 s countdown ends, and one at 5 s falls well
    // before it. The cases without a tap must finish by themselves within the two seconds that
    // follow; the skipping viewer takes kSkipDelay, 1 s.
    const Case cases[] = {
        {"watched to the end, then closed",
         Mode::Watch,
         false,
         15.5,
         {"displayed " + unit, "reward " + unit, "hidden " + unit}},
        {"closed before the reward",
         Mode::Watch,
         false,
         5,
         {"displayed " + unit, "hidden " + unit}},
        {"instant watch",
         Mode::Watch,
         true,
         -1,
         {"displayed " + unit, "reward " + unit, "hidden " + unit}},
        {"hidden reported first",
         Mode::WatchHiddenFirst,
         false,
         15.5,
         {"displayed " + unit, "hidden " + unit, "reward " + unit}},
        {"the viewer skips", Mode::Skip, false, -1, {"displayed " + unit, "hidden " + unit}},
        {"display fails", Mode::FailDisplay, false, -1, {"not shown -23"}},
    };
    // All cases share one network. Each loads under the default settings and switches mode only
    // afterwards, so the mode under test bears on the showing and not on the load.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithRewardedLoaded();
        network().settings.mode = c.mode;
        network().settings.instant = c.instant;
        ASSERT_TRUE(network().IsRewardedAdReady(kRewarded));
        network().ShowRewardedAd(kRewarded);
        EXPECT_THAT(seen, IsEmpty());  // callbacks come in a later frame, never inside the call
        if (c.closeAfter >= 0) {
            Advance(c.closeAfter);
            network().OnCloseTapped();
        }
        Advance(2);
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(network().showing());
        EXPECT_FALSE(network().IsRewardedAdReady(kRewarded));  // used up until loaded again
        // Without this reset the next case would load its advert under this case's mode.
        network().settings = Settings{};
        network().settings.loadLatency = 0.5;
    }
}

// Walks through three failures in turn: a load before initialisation gives -1, a load with nothing
// to fill it gives 204 once the latency has passed, and showing the unit that never loaded gives
// -24.
TEST_F(AdNetworkTest, NoFillFailsEveryLoadAndNothingIsReady) {
    network().settings.mode = Mode::NoFill;
    network().LoadRewardedAd(kRewarded);  // before the start: not initialised
    network().InitializeSdk();
    Advance(0.5);
    network().LoadRewardedAd(kRewarded);
    // 0.4 s is short of the 0.5 s latency, so only the first failure is in the journal; the next
    // 0.2 s brings the total to 0.6 s and the second one arrives.
    Advance(0.4);
    EXPECT_THAT(seen, ElementsAre("load failed -1"));
    Advance(0.2);
    EXPECT_THAT(seen, ElementsAre("load failed -1", "load failed 204"));
    EXPECT_FALSE(network().IsRewardedAdReady(kRewarded));
    network().ShowRewardedAd(kRewarded);
    Advance(0.1);
    EXPECT_EQ(seen.back(), "not shown -24");
}

TEST_F(AdNetworkTest, AFullScreenAdvertTakesThePointerDucksTheSoundAndClosesAfterThreeSeconds) {
    network().InitializeSdk();
    Advance(0.5);
    network().LoadInterstitial(kInterstitial);
    Advance(1);
    ASSERT_TRUE(network().IsInterstitialReady(kInterstitial));
    auto& ui = engine::ui::UiSystem::Get();
    const glm::vec2 centre{static_cast<float>(engine.screen.width) / 2.0f,
                           static_cast<float>(engine.screen.height) / 2.0f};
    // Nothing lies under the centre beforehand, so a later hit there can only come from the
    // advert.
    EXPECT_EQ(ui.Raycast(centre), nullptr);

    network().ShowInterstitial(kInterstitial);
    Frames(1);
    ASSERT_EQ(network().showing(), AdKind::Interstitial);
    ASSERT_NE(ui.Raycast(centre), nullptr);  // the game below gets no pointer
    EXPECT_FLOAT_EQ(engine.Service<engine::AudioSystem>().duck(), AdNetwork::kDuckGain);
    const glm::vec2 corner{static_cast<float>(engine.screen.width) - 2.0f, 2.0f};
    EXPECT_NE(ui.Raycast(corner), nullptr);  // the whole screen, to its corners

    // With the single frame above, about 2.52 s have passed, short of the 3 s close delay. The
    // further 0.6 s makes about 3.12 s, and the same tap then closes the advert.
    Advance(2.5);
    network().OnCloseTapped();  // too early: the close button still counts down
    EXPECT_EQ(network().showing(), AdKind::Interstitial);
    Advance(0.6);
    network().OnCloseTapped();
    EXPECT_FALSE(network().showing());
    // No frame runs between the tap and these two checks, so the hidden event and the restored
    // sound are expected by the time the tap returns. The ray check below gets a frame first.
    EXPECT_THAT(seen, ElementsAre(std::string("hidden ") + kInterstitial));
    EXPECT_FLOAT_EQ(engine.Service<engine::AudioSystem>().duck(), 1);
    Frames(1);
    EXPECT_EQ(ui.Raycast(centre), nullptr);
}

TEST_F(AdNetworkTest, TheBannerShowsOnlyOnceLoadedAndShownAtTheBottom) {
    network().InitializeSdk();
    Advance(0.5);
    network().CreateBanner(kBanner, BannerPosition::BottomCenter);
    network().SetBannerBackgroundColor(kBanner, {0, 0, 0, 1});
    // Asked for before the load has finished: the request must be remembered and take effect when
    // the banner arrives, 0.5 s after its creation.
    network().ShowBanner(kBanner);
    Frames(1);
    EXPECT_FALSE(network().bannerOnScreen());  // still loading
    Advance(0.6);
    EXPECT_TRUE(network().bannerOnScreen());
    auto& ui = engine::ui::UiSystem::Get();
    // Two pixels up from the bottom edge lies inside the strip, while the centre of the screen
    // must stay free for the game.
    EXPECT_NE(ui.Raycast({engine.screen.width / 2.0f, 2.0f}), nullptr);
    EXPECT_EQ(ui.Raycast({engine.screen.width / 2.0f, engine.screen.height / 2.0f}), nullptr);
    network().HideBanner(kBanner);
    Frames(1);
    EXPECT_FALSE(network().bannerOnScreen());
}

// Set returns an error text or nothing, so EXPECT_FALSE here means the value was accepted and
// EXPECT_TRUE that it was refused.
TEST(AdSettingsTest, SettingsAreCheckedByName) {
    Settings settings;
    EXPECT_FALSE(settings.Set("mode", "watch-hidden-first"));
    EXPECT_EQ(settings.mode, Mode::WatchHiddenFirst);
    EXPECT_FALSE(settings.Set("latency", "0.25"));
    EXPECT_DOUBLE_EQ(settings.loadLatency, 0.25);
    EXPECT_FALSE(settings.Set("instant", "on"));
    EXPECT_TRUE(settings.instant);
    EXPECT_TRUE(settings.Set("mode", "fill"));
    EXPECT_TRUE(settings.Set("latency", "-1"));
    EXPECT_TRUE(settings.Set("latency", "soon"));
    EXPECT_TRUE(settings.Set("instant", "yes"));
    EXPECT_EQ(settings.mode, Mode::WatchHiddenFirst);  // a bad value changes nothing
    EXPECT_DOUBLE_EQ(settings.loadLatency, 0.25);
}

}  // namespace
}  // namespace ads
