// The rating dialog as the game opens it: the real template under the switchboard.
#include <gtest/gtest.h>

#include "content/ui/dialogs.h"
#include "content/ui/switchboard.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "game/gameplay/game_controller.h"
#include "game/state/constants.h"
#include "game/ui/abstract_modal_window.h"
#include "game/ui/dialogs/rate_us_root.h"
#include "game/ui/ui_controller.h"
#include "tests/support/ui_flow_test_support.h"

namespace content {
namespace {

// Builds the switchboard on the test's canvas and drives the rating dialog through taps and
// simulated time. Tests call Open first, since Lit and the other checks read the dialog it stores.
class RateUsDialogTest : public game::testing::UiFlowTest {
protected:
    // The screen is a constructor argument so that the look test below can run the same setup at
    // other sizes.
    explicit RateUsDialogTest(glm::ivec2 screen = {1080, 1920}) : UiFlowTest(screen) {
        ui = BuildSwitchboard(canvasRoot);
        root->components->uiContoller = ui;
        Frame();
    }

    game::RateUsRoot& Open() {
        engine::GameObject* made = ui->RateUsWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method has to return one.
        EXPECT_NE(made, nullptr);
        dialog = made->GetComponent<game::RateUsRoot>();
        Seconds(0.5);  // zoomed in
        return *dialog;
    }
    // Counts the stars whose colour equals the highlight colour exactly; each child of the stars'
    // root must carry an Image.
    int Lit() const {
        int n = 0;
        for (int i = 0; i < dialog->startsRoot->childCount(); ++i) {
            n += dialog->startsRoot->GetChild(i)
                             ->gameObject()
                             ->GetComponent<engine::ui::Image>()
                             ->color == dialog->highLightedColor
                     ? 1
                     : 0;
        }
        return n;
    }
    // A window that has been destroyed counts as not shown, just like an inactive one.
    bool Shown(const engine::Ref<game::SimpleModalWindow>& window) const {
        return window.get() && window->gameObject()->activeInHierarchy();
    }
    size_t Links() const { return engine.application.openedLinks.size(); }

    game::UIController* ui = nullptr;
    // Reads as null once the dialog is destroyed, which is how the tests notice that it has
    // closed.
    engine::Ref<game::RateUsRoot> dialog;
};

TEST_F(RateUsDialogTest, OpensWithAllStarsUnlitOnTheStarsWindow) {
    Open();
    EXPECT_EQ(Lit(), 0);
    EXPECT_TRUE(Shown(dialog->firstWindow));
    EXPECT_FALSE(Shown(dialog->secondWindow));
    EXPECT_EQ(dialog->firstWindow->GetComponent<engine::ui::Animator>()->currentState(),
              "UIAppear");
}

TEST_F(RateUsDialogTest, ThreeStarsStoreThreeAndThankWithoutTheStorePage) {
    Open();
    ASSERT_TRUE(TapUi("RateStar3"));
    EXPECT_EQ(Lit(), 3);
    EXPECT_TRUE(dialog->busy);
    Seconds(0.5);
    EXPECT_EQ(data().gameRated(), 0);  // not before 0.6 s
    Seconds(0.15);
    EXPECT_EQ(data().gameRated(), 3);
    Restart();
    // Loaded afresh rather than read through data(), so the value must come from storage and not
    // from the object in memory.
    EXPECT_EQ(game::GameData::LoadGameData()->gameRated(), 3);  // stored at once
    Seconds(0.7);
    EXPECT_FALSE(Shown(dialog->secondWindow));
    Seconds(0.15);
    EXPECT_TRUE(Shown(dialog->secondWindow));
    EXPECT_FALSE(dialog->busy);
    EXPECT_EQ(Links(), 0u);

    ASSERT_TRUE(TapUi("RateThanksButton"));
    // The dialog outlives the tap by more than 0.5 s and is gone by 0.65 s.
    Seconds(0.5);
    EXPECT_NE(dialog.get(), nullptr);
    Seconds(0.15);
    EXPECT_EQ(dialog.get(), nullptr);
}

TEST_F(RateUsDialogTest, FourOrFiveStarsOpenTheStorePageAndTheGameStopsAsking) {
    for (int stars : {4, 5}) {
        SCOPED_TRACE(stars);
        // Both passes share one fixture, so the rating and the recorded links are reset; otherwise
        // the second pass would count two links.
        data().SetGameRated(0);
        engine.application.openedLinks.clear();
        Open();
        ASSERT_TRUE(TapUi("RateStar" + std::to_string(stars)));
        EXPECT_EQ(Lit(), stars);
        Seconds(0.65);
        EXPECT_EQ(data().gameRated(), stars);
        ASSERT_EQ(Links(), 1u);
        EXPECT_EQ(engine.application.openedLinks[0], game::Constants::rateUrl);
        // Still busy after the store page opens: on this path the dialog goes away by itself, with
        // no button to tap.
        EXPECT_TRUE(dialog->busy);
        Seconds(0.65);
        EXPECT_EQ(dialog.get(), nullptr);
        EXPECT_FALSE(game::GameController::OpensRateUsAfterSale(1, 2, data().gameRated()));
    }
}

// TapUi succeeds for all three taps although only the first has an effect, so the proof lies in
// the state: two stars lit, no closing begun, 2 stored and no store page, which five stars would
// have opened.
TEST_F(RateUsDialogTest, TapsWithinTheRatingSpellAreIgnored) {
    Open();
    ASSERT_TRUE(TapUi("RateStar2"));
    ASSERT_TRUE(TapUi("RateStar5"));
    ASSERT_TRUE(TapUi("RateCloseButton"));
    EXPECT_EQ(Lit(), 2);
    EXPECT_FALSE(dialog->firstWindow->closingStatus);
    Seconds(0.65);
    EXPECT_EQ(data().gameRated(), 2);
    EXPECT_EQ(Links(), 0u);
}

TEST_F(RateUsDialogTest, ClosingWithoutAStarStoresNothingAndItCanOpenAgain) {
    Open();
    ASSERT_TRUE(TapUi("RateCloseButton"));
    // Closing starts at once, but the object lives on until the animation is over, hence the wait
    // before the null check.
    EXPECT_TRUE(dialog->firstWindow->closingStatus);
    Seconds(0.65);
    EXPECT_EQ(dialog.get(), nullptr);
    EXPECT_EQ(data().gameRated(), 0);
    // A rating of 0 means unrated, so the game may ask again after a later sale.
    EXPECT_TRUE(game::GameController::OpensRateUsAfterSale(1, 2, data().gameRated()));
    Open();
    EXPECT_TRUE(Shown(dialog->firstWindow));
}

TEST_F(RateUsDialogTest, APressNoStarReceivedStoresZeroAndThanks) {
    Open();
    engine::ui::PointerEventData press;
    // The press names the stars' parent instead of a star and goes straight to the handler, so no
    // star matches and the rating comes out as 0.
    press.pointerPress = dialog->startsRoot->gameObject();
    dialog->OnStarPressed(press);
    EXPECT_EQ(Lit(), 0);
    // Long enough for both steps, the storing and the change to the thanks window.
    Seconds(1.5);
    EXPECT_EQ(data().gameRated(), 0);
    EXPECT_TRUE(Shown(dialog->secondWindow));
    EXPECT_TRUE(game::GameController::OpensRateUsAfterSale(1, 2, data().gameRated()));
}

// The game flow asks after the sale of 1_2, once the fade has cleared, while the game is unrated.
TEST_F(RateUsDialogTest, TheSaleOfTheSecondBuildingOpensItUntilRated) {
    MakeFader();
    struct Case {
        const char* sold;
        int rated;
        bool opens;
    };
    // Only the second case opens the dialog: the buildings before and after 1_2 do not trigger it,
    // and a rating of 3 holds it back.
    for (const Case c : {Case{"1_1", 0, false}, Case{"1_2", 0, true}, Case{"1_2", 3, false},
                         Case{"1_3", 0, false}}) {
        SCOPED_TRACE(c.sold);
        data().SetGameRated(c.rated);
        controller().BuildingSold(c.sold);
        Seconds(0.3);
        EXPECT_EQ(engine::FindObjectOfType<game::RateUsRoot>(), nullptr);  // not before clear
        Seconds(1.5);
        auto* opened = engine::FindObjectOfType<game::RateUsRoot>();
        EXPECT_EQ(opened != nullptr, c.opens);
        if (opened) {
            // The next pass expects no dialog 0.3 s after its sale, so this one must be gone by
            // then.
            engine::Destroy(opened->gameObject());
            Frame();
        }
    }
}

// The dialog on the screens the game must suit.
class RateUsLookTest : public RateUsDialogTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // gtest sets the parameter before it constructs the test, so it can be read here already.
    RateUsLookTest() : RateUsDialogTest(GetParam()) {}
};

TEST_P(RateUsLookTest, BothWindowsFitAndTheirControlsAreReachable) {
    Open();
    const glm::vec2 screen(GetParam());
    // The list is taken by value because the check uses it up.
    auto checkFits = [&](const char* prefix, std::vector<std::string> reachable) {
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            // rfind with position 0 tests for a prefix. Elements whose names end in "Window" are
            // left out of the bounds check.
            if (info.name.rfind(prefix, 0) != 0 || info.name.ends_with("Window")) {
                continue;
            }
            EXPECT_GE(info.min.x, 0) << info.name;
            EXPECT_GE(info.min.y, 0) << info.name;
            EXPECT_LE(info.max.x, screen.x) << info.name;
            EXPECT_LE(info.max.y, screen.y) << info.name;
            // std::erase returns how many names it removed, so this both selects the controls to
            // check and ticks them off.
            if (std::erase(reachable, info.name)) {
                EXPECT_TRUE(info.reachable) << info.name;
                EXPECT_TRUE(info.shown) << info.name;
            }
        }
        // A name still in the list was never found on screen. The message is evaluated only on
        // failure, so front() is not called on an empty list.
        EXPECT_TRUE(reachable.empty()) << reachable.front();
    };
    checkFits("Rate", {"RateStar1", "RateStar5", "RateCloseButton"});
    ASSERT_TRUE(TapUi("RateStar1"));
    // Outlasts the roughly 1.5 s between the tap and the thanks window.
    Seconds(1.6);
    checkFits("RateThanks", {"RateThanksButton"});
}

// Three upright screens of different proportions and one wide one.
INSTANTIATE_TEST_SUITE_P(Screens, RateUsLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1536, 2048), glm::ivec2(1280, 720)));

}  // namespace
}  // namespace content
