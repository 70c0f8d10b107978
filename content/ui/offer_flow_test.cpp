/*
 * Plays the selling of a building from the first offer to the booked sale and checks what the
 * window shows against what the record holds. OpenOffers starts a sequence and window() gives the
 * window now in use; the next button or a watched special advert replaces it, accepting turns it
 * into a summary, and the no-thanks or double button there books the money. Sequence, windows and
 * record are shared state, so a pointer to a window holds only until that window has zoomed out.
 * The second fixture repeats the layout checks at five screen sizes, with the progress bar in
 * place for one of them.
 */
#include <set>

#include <gtest/gtest.h>

#include "content/hud_layout.h"
#include "content/progress_bar.h"
#include "content/ui/offer_screens.h"
#include "content/ui/ui_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/state/economics.h"
#include "game/ui/selling/confetti_burst.h"
#include "packages/ads/ad_network.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

using OfferFlowTest = testing::SaleTest;

TEST_F(OfferFlowTest, ThreeOrdinaryOffersHaveThreeQualitiesAndTheThirdOffersTheSpecial) {
    // Collects the order of qualities of each sale. If the six orders are equally likely, twelve
    // alike come up once in 6^11 runs, so the check for more than one order hardly ever fails by
    // chance.
    std::set<std::vector<int>> orders;
    for (int sale = 0; sale < 12; ++sale) {
        OpenOffers();
        std::vector<int> qualities;
        for (int n = 1; n <= 3; ++n) {
            ASSERT_NE(window(), nullptr);
            // Taken anew for each offer, because pressing next puts another window in its place.
            BuyWindow& w = *window();
            qualities.push_back(w.quality());
            EXPECT_EQ(w.container.OfferNumberTXT->text(), "OFFER " + std::to_string(n) + "/3");
            EXPECT_EQ(Shown(w.container.nextButton.get()), n < 3) << n;
            EXPECT_EQ(Shown(w.container.specialButton.get()), n == 3) << n;
            EXPECT_TRUE(Shown(w.container.acceptButton.get()));
            EXPECT_FALSE(Shown(w.container.boughtInfo.get()));
            EXPECT_FALSE(Shown(w.container.noThanksButton.get()));
            if (n < 3) {
                Press("OfferNextButton");
            }
        }
        EXPECT_EQ(std::set<int>(qualities.begin(), qualities.end()), (std::set<int>{1, 2, 3}));
        orders.insert(qualities);
        // The old sequence has to be gone before the next sale opens one; the frame lets the
        // removal take effect.
        engine::Destroy(sequence->gameObject());
        Frame();
    }
    EXPECT_GT(orders.size(), 1u);  // shuffled between sales
}

TEST_F(OfferFlowTest, OffersForTheFirstBuildingLieInTheirQualitysRange) {
    // For a price of 100, one range per quality. Quality 1 ends at 90, a sure loss; the others
    // start at 120 or more, a sure gain. The ranges do not overlap, so an amount tells its
    // quality.
    const std::array<std::pair<int, int>, 4> ranges = {
        {{70, 90}, {120, 140}, {150, 160}, {200, 230}}};
    for (int quality = 1; quality <= 4; ++quality) {
        // The factor is drawn afresh on each call, so many draws are needed to come near both ends
        // of a range.
        for (int draw = 0; draw < 300; ++draw) {
            const int offer = OfferRootDialogue::OfferAmount(Economics::GetSellKoef(quality), 100);
            EXPECT_GE(offer, ranges[quality - 1].first);
            EXPECT_LE(offer, ranges[quality - 1].second);
        }
    }
    // Half to even, in single precision.
    EXPECT_EQ(OfferRootDialogue::OfferAmount(0.5f, 5), 2);
    // 0.5 times 5 is 2.5 and goes down to 2, while 0.5 times 7 is 3.5 and goes up to 4.
    EXPECT_EQ(OfferRootDialogue::OfferAmount(0.5f, 7), 4);
    EXPECT_EQ(OfferRootDialogue::OfferAmount(1.2f, 759), 911);  // 910.8
}

TEST_F(OfferFlowTest, TheWindowShowsTheMoneyBeforeTheSaleAndAPortrait) {
    data().SetMoney(1500);
    OpenOffers();
    BuyWindow& w = *window();
    EXPECT_EQ(w.container.moneyHaveTXT->text(), "1.5K");
    EXPECT_EQ(w.container.boughtTXT->text(), "(BOUGHT: 100)");
    EXPECT_EQ(w.container.offerMoneyCountTXT->text(), std::to_string(w.offer));
    ASSERT_NE(w.container.icon->sprite, nullptr);
    EXPECT_EQ(w.container.icon->sprite->name.rfind("UI/PeopleIcons/person", 0), 0u);
    EXPECT_EQ(data().money(), 1500);
}

TEST_F(OfferFlowTest, NoThanksBooksTheOfferShownAndTheSequenceGoes) {
    OpenOffers();
    // Copied now, as the window is gone by the time the booked amount is compared.
    const int offer = window()->offer;
    Press("OfferAcceptButton");
    Seconds(0.2);
    BuyWindow& w = *window();
    EXPECT_TRUE(Shown(w.container.boughtInfo.get()));
    EXPECT_FALSE(Shown(w.container.preSellInfo.get()));
    EXPECT_FALSE(Shown(w.container.acceptButton.get()));
    EXPECT_FALSE(Shown(w.container.specialButton.get()));
    EXPECT_EQ(w.container.tradeResultTXT->text(), "SELL: " + std::to_string(offer) + " BUY 100");
    EXPECT_EQ(w.container.profitTXT->text(), std::to_string(offer - 100));
    EXPECT_EQ(w.container.profitTXT->color,
              offer < 100 ? content::ui::palette::kLoss : content::ui::palette::kGain);
    // The double offer after half a second, no-thanks after two.
    EXPECT_TRUE(Shown(w.container.doubleRewardButton.get()));
    EXPECT_FALSE(Shown(w.container.noThanksButton.get()));
    Seconds(1.7);
    EXPECT_TRUE(Shown(w.container.noThanksButton.get()));
    EXPECT_EQ(data().money(), 200);

    // A reference that reads null once the object is destroyed. It is taken before the tap because
    // the sequence that holds it goes with the sale.
    engine::Ref<engine::GameObject> confetti = sequence->confettiObject;
    ASSERT_TRUE(TapUi("OfferNoThanksButton"));
    // The record gains offer minus price in one step: an offer of 80 leaves 180, one of 130 leaves
    // 230.
    EXPECT_EQ(data().money(), 200 + offer - 100);
    EXPECT_EQ(data().GetProfit("1_1"), offer - 100);
    EXPECT_EQ(*sold, (std::vector<std::string>{"1_1"}));
    EXPECT_EQ(sequence.get(), nullptr);
    EXPECT_EQ(confetti.get(), nullptr);
}

TEST_F(OfferFlowTest, ALossShowsAsANegativeNumberInTheLossColourAndDoublingItBooksSixty) {
    for (bool doubled : {false, true}) {
        data().SetMoney(200);
        OpenOffers();
        // Puts fixed numbers in place of the drawn ones: money 200, price 100, offer 80, quality
        // 1. Doubling applies to the offer and not to the result, so 2 * 80 - 100 gives a gain of
        // 60, not a loss of 40.
        window()->FillData(200, 100, 80, 1, sequence.get());
        Press("OfferAcceptButton");
        EXPECT_EQ(window()->container.profitTXT->text(), "-20");
        EXPECT_EQ(window()->container.profitTXT->color, content::ui::palette::kLoss);
        Seconds(2);
        testing::WatchNextRewarded(doubled);
        ASSERT_TRUE(TapUi(doubled ? "OfferDoubleButton" : "OfferNoThanksButton"));
        Seconds(0.1);  // the advert shows and ends
        EXPECT_EQ(data().money(), doubled ? 260 : 180);
        EXPECT_EQ(data().GetProfit("1_1"), doubled ? 60 : -20);
        // The sale's fade ends on the map; away with it for the next round.
        Seconds(1.5);
        ASSERT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
        engine::Destroy(engine::FindObjectOfType<BuildingsSelector>()->gameObject());
        Frame();
    }
    EXPECT_EQ(sold->size(), 2u);
}

TEST_F(OfferFlowTest, AFailedDoubleAdvertChangesNothingAndTheWindowWaitsAgain) {
    OpenOffers();
    Press("OfferAcceptButton");
    Seconds(0.2);
    testing::WatchNextRewarded(false);
    Press("OfferDoubleButton");
    EXPECT_EQ(data().money(), 200);
    EXPECT_TRUE(sold->empty());
    EXPECT_TRUE(window()->isActive);
    EXPECT_FALSE(window()->isClosing());
}

// An advert that loads but cannot be shown ends like one that never loaded: the window takes
// taps again, for the same advert later or for the sale without it.
TEST_F(OfferFlowTest, AnAdvertThatFailsToDisplayLeavesTheWindowAnsweringTaps) {
    ads::AdNetwork::Instance().settings.mode = ads::Mode::FailDisplay;
    OpenOffers();
    Press("OfferNextButton");
    Press("OfferNextButton");
    Press("OfferSpecialButton");
    // The failed special advert leaves the counter at the third offer, and the same window goes on
    // to be accepted.
    EXPECT_EQ(sequence->offerCounter, 3);
    ASSERT_TRUE(window()->isActive);
    Press("OfferAcceptButton");
    Seconds(2);
    const int offer = window()->offer;
    Press("OfferDoubleButton");
    EXPECT_TRUE(window()->isActive);
    Seconds(1);  // loaded again
    Press("OfferDoubleButton");
    EXPECT_EQ(data().money(), 200);
    Press("OfferNoThanksButton");
    EXPECT_EQ(data().money(), 200 + offer - 100);
    EXPECT_EQ(*sold, (std::vector<std::string>{"1_1"}));
}

TEST_F(OfferFlowTest, ASecondTapWhileTheWindowClosesSkipsNoOffer) {
    OpenOffers();
    ASSERT_TRUE(TapUi("OfferNextButton"));
    // The old window is still there, zooming out, and nothing of it acts any more.
    BuyWindow* old = nullptr;
    // Two windows exist while the old one zooms out, so the closing one is picked out by its
    // state.
    for (BuyWindow* w : sequence->gameObject()->GetComponentsInChildren<BuyWindow>()) {
        old = w->isClosing() ? w : old;
    }
    ASSERT_NE(old, nullptr);
    // Called directly, since this asks whether the window itself refuses once it is closing;
    // refused calls leave the counter at 2.
    old->OnNextOffer();
    old->OnAccept();
    EXPECT_EQ(sequence->offerCounter, 2);
    Seconds(1);
    EXPECT_EQ(sequence->gameObject()->GetComponentsInChildren<BuyWindow>().size(), 1u);
}

TEST_F(OfferFlowTest, AWatchedSpecialAdvertShowsTheSpecialOfferOnceAndTheOldWindowStaysShut) {
    OpenOffers();
    Press("OfferNextButton");
    Press("OfferNextButton");
    // Kept to check the old window after the new one appears. The pointer is valid only while that
    // window zooms out, so it is not used after the one-second wait.
    BuyWindow* third = window();
    testing::WatchNextRewarded(true);
    ASSERT_TRUE(TapUi("OfferSpecialButton"));
    Seconds(0.1);  // the advert shows and ends
    // Success, then the closing failure callback: the special window, the old one closing for
    // good.
    EXPECT_EQ(sequence->offerCounter, 4);
    EXPECT_TRUE(third->isClosing());
    EXPECT_FALSE(third->isActive);
    third->OnNextOffer();
    EXPECT_EQ(sequence->offerCounter, 4);
    Seconds(1);
    BuyWindow& special = *window();
    EXPECT_EQ(special.quality(), 4);
    EXPECT_EQ(special.container.OfferNumberTXT->text(), "SPECIAL OFFER");
    EXPECT_GE(special.offer, 200);
    EXPECT_LE(special.offer, 230);
    EXPECT_FALSE(Shown(special.container.nextButton.get()));
    EXPECT_FALSE(Shown(special.container.specialButton.get()));
    EXPECT_EQ(sequence->gameObject()->GetComponentsInChildren<BuyWindow>().size(), 1u);
}

TEST_F(OfferFlowTest, TheSpecialOfferFailingLeavesTheThirdOffer) {
    OpenOffers();
    Press("OfferNextButton");
    Press("OfferNextButton");
    // No advert was set up to be watched, and the test relies on that ending in failure.
    Press("OfferSpecialButton");
    EXPECT_EQ(sequence->offerCounter, 3);
    EXPECT_TRUE(window()->isActive);
}

TEST_F(OfferFlowTest, ConfettiBurstsAtTheTopLevelAndIsSilentWithAudioOff) {
    for (bool audio : {true, false}) {
        data().SetGameSettings(true, audio);
        switchboard->ShowBuyDialogue();
        Frames(12);
        engine::GameObject* confetti = engine::FindObjectOfType<ConfettiBurst>()->gameObject();
        // The confetti has no parent, so destroying the sequence does not take it along as a
        // child; the last check of the round shows that it goes all the same.
        EXPECT_EQ(confetti->transform()->parent(), nullptr);
        int particles = 0;
        for (auto* emitter : confetti->GetComponentsInChildren<engine::ParticleEmitter>()) {
            particles += emitter->particleCount();
        }
        EXPECT_GT(particles, 100);
        // With audio off the source must still be found, though it is not active and enabled, so
        // the search is told to include such objects.
        auto* pop = confetti->GetComponentInChildren<engine::AudioSource>(true);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->isActiveAndEnabled(), audio);
        EXPECT_EQ(pop->playOnAwake, audio);
        engine::Destroy(engine::FindObjectOfType<OfferRootDialogue>()->gameObject());
        Frame();
        EXPECT_EQ(engine::FindObjectOfType<ConfettiBurst>(), nullptr);
    }
}

// The window on the screens the game must suit.
class OfferWindowLookTest : public testing::SaleTest,
                            public ::testing::WithParamInterface<glm::ivec2> {
protected:
    OfferWindowLookTest() : SaleTest(GetParam()) {}
    // Checks the elements whose names start with "Offer", hidden ones included but not the two
    // containers, then the listed buttons. Screen y grows upwards, so a small max.y means low on
    // the screen.
    void ExpectOnScreenAndReachable(const std::vector<std::string>& buttons) {
        const glm::vec2 screen(GetParam());
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            if (info.name.rfind("Offer", 0) != 0 || info.name == "OfferWindow" ||
                info.name == "OfferRootDialogue") {
                continue;
            }
            EXPECT_GE(info.min.x, -0.5f) << info.name;
            EXPECT_GE(info.min.y, -0.5f) << info.name;
            EXPECT_LE(info.max.x, screen.x + 0.5f) << info.name;
            EXPECT_LE(info.max.y, screen.y + 0.5f) << info.name;
        }
        for (const std::string& name : buttons) {
            // Without this a button missing from the description would pass unchecked.
            bool found = false;
            for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
                if (info.name == name) {
                    found = true;
                    EXPECT_TRUE(info.reachable) << name;
                    EXPECT_TRUE(info.interactable) << name;
                    // Below the middle of the screen, where a thumb reaches.
                    EXPECT_LT(info.max.y, screen.y * 0.5f + 1) << name;
                    // A button's height must be at least 6 percent of the screen's shorter side:
                    // 64.8 pixels at 1080 by 1920, 23.4 at 390 by 844.
                    EXPECT_GE(info.max.y - info.min.y, std::min(screen.x, screen.y) * 0.06f);
                }
            }
            EXPECT_TRUE(found) << name;
        }
    }
};

TEST_P(OfferWindowLookTest, EveryButtonFitsTheScreenUnderTheThumb) {
    OpenOffers();
    ExpectOnScreenAndReachable({"OfferNextButton", "OfferAcceptButton"});
    Press("OfferNextButton");
    Press("OfferNextButton");
    Seconds(0.5);  // the old windows gone
    ExpectOnScreenAndReachable({"OfferSpecialButton", "OfferAcceptButton"});
    Press("OfferAcceptButton");
    // Both summary buttons appear with a delay, so the wait comes before they are looked for.
    Seconds(2);
    ExpectOnScreenAndReachable({"OfferDoubleButton", "OfferNoThanksButton"});
}

// The bar stays in view over the building while the offers show: the window keeps below it, and
// above the banner's strip, in its offers and its summary.
TEST_P(OfferWindowLookTest, TheWindowLeavesTheBarAndTheBannerStripClear) {
    content::BuildProgressBar(canvasRoot);
    const glm::vec2 screen(GetParam());
    // The strip is given in reference units and the element bounds in pixels, so it is scaled for
    // this screen.
    const float strip = content::kBannerStrip * content::CanvasScale(screen);
    const auto expectClear = [&] {
        // Stays at -1 when no bar is found, which the assertion below then reports. That assertion
        // leaves only the lambda, not the test.
        float barBottom = -1;
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            barBottom = info.name == "ProgressBar" ? info.min.y : barBottom;
        }
        ASSERT_GT(barBottom, screen.y * 0.5f);
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            if (info.name.rfind("Offer", 0) != 0 || info.name == "OfferWindow" ||
                info.name == "OfferRootDialogue" || !info.shown) {
                continue;
            }
            EXPECT_LE(info.max.y, barBottom) << info.name;
            EXPECT_GE(info.min.y, strip) << info.name;
        }
    };
    OpenOffers();
    expectClear();
    Press("OfferAcceptButton");
    Seconds(2);
    expectClear();
}

INSTANTIATE_TEST_SUITE_P(Screens, OfferWindowLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1080, 2520), glm::ivec2(1536, 2048),
                                           glm::ivec2(1280, 720)));

}  // namespace
}  // namespace game
