#include "game/ui/dialogs/need_cash_button.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/asset_registry.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_template.h"
#include "game/app/util.h"
#include "game/ui/abstract_modal_window.h"
#include "tests/support/ui_flow_test_support.h"

namespace game {
namespace {

using engine::ui::RectTransform;

// The information window as small as the button needs: its two labels and a close button.
void BuildInfo(engine::GameObject& root) {
    root.name = "Info";
    static_cast<RectTransform*>(root.transform())->Stretch();
    root.AddComponent<engine::ui::Animator>();
    auto* window = root.AddComponent<GetTimedCashModalWindow>();
    window->headerTXT = engine::GameObject::CreateWith<RectTransform>("Header", root.transform())
                            ->AddComponent<engine::ui::Text>();
    window->contentTXT = engine::GameObject::CreateWith<RectTransform>("Content", root.transform())
                             ->AddComponent<engine::ui::Text>();
}

class NeedCashButtonTest : public testing::UiFlowTest {
protected:
    NeedCashButtonTest() {
        MakeSwitchboard().uIResources.getCashModalWindow =
            std::make_shared<engine::ObjectTemplate>(engine::ui::MakeUiTemplate("Info", BuildInfo));
        // The window's texts come from the table.
        engine.assets.Register(
            "Localization",
            std::make_shared<engine::TextAsset>(engine::TextAsset{
                "<?xml version=\"1.0\"?><L><K><Key name=\"Great\"><EN>GREAT!</EN></Key>"
                "<Key name=\"YouHaveEarned\"><EN>YOU HAVE EARNED&#10;{0}</EN></Key></K></L>"}));
    }

    // The button as the game scene has it, made "now" (as if the game started).
    NeedCashButton& MakeButton() {
        engine::GameObject* object =
            engine::GameObject::CreateWith<RectTransform>("Cash", canvasRoot);
        static_cast<RectTransform*>(object->transform())->Pin({0, 1}, {300, 150});
        object->AddComponent<engine::ui::Image>();
        auto* button = object->AddComponent<engine::ui::Button>();
        label = engine::GameObject::CreateWith<RectTransform>("Timer", object->transform())
                    ->AddComponent<engine::ui::Text>();
        cash = object->AddComponent<NeedCashButton>();
        cash->timerButtonText = label;
        button->onClick.AddListener({cash, &NeedCashButton::OnPressButton});
        Frame();
        return *cash;
    }

    bool Pressable() const { return cash->thisButton->interactable; }
    bool LabelShown() const { return label->gameObject()->activeSelf(); }
    std::string Countdown() const { return label->text(); }
    // The label for what is left by the game's clock now. The wall clock is the machine's, so a
    // busy machine lets real seconds pass during a test: the label, set at the last check, may
    // show up to two seconds more than is left by now.
    void ExpectCountdownByTheClock() {
        const double left = data().lastShowedOffer() + 300 - Util::TimeInSeconds();
        std::vector<std::string> texts;
        for (int extra = 0; extra <= 2; ++extra) {
            const int seconds = std::max(0, static_cast<int>(std::floor(left)) + extra);
            texts.push_back(fmt::format("{}:{:02}", seconds / 60, seconds % 60));
        }
        EXPECT_THAT(Countdown(), ::testing::AnyOfArray(texts));
    }
    void MoveClock(double seconds) { engine.wallClock.Move(seconds); }
    int InfoWindows() const {
        int n = 0;
        for (int i = 0; i < switchboard->transform()->childCount(); ++i) {
            n += switchboard->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        }
        return n;
    }

    NeedCashButton* cash = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST(NeedCashCountdownTest, MinutesAndTwoDigitSeconds) {
    struct Case {
        int secs;
        const char* text;
    };
    const Case cases[] = {{300, "5:00"}, {299, "4:59"}, {245, "4:05"},  {59, "0:59"},
                          {0, "0:00"},   {450, "7:30"}, {3600, "60:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(NeedCashButton::CountdownText(c.secs), c.text) << c.secs;
    }
}

TEST_F(NeedCashButtonTest, ANewPlayerCanTakeTheCashAtOnce) {
    MakeButton();
    EXPECT_TRUE(Pressable());
    EXPECT_FALSE(LabelShown());
}

TEST_F(NeedCashButtonTest, APressPaysTellsAndStartsTheCountdownAtTheNextCheck) {
    MakeButton();
    ASSERT_TRUE(TapUi("Cash"));
    EXPECT_EQ(data().money(), 500);
    EXPECT_NEAR(data().lastShowedOffer(), Util::TimeInSeconds(), 1.0);
    // Stored with the money: a new run reads both.
    Restart();
    EXPECT_EQ(GameData::LoadGameData()->money(), 500);
    EXPECT_EQ(GameData::LoadGameData()->lastShowedOffer(), data().lastShowedOffer());

    auto* info = dynamic_cast<GetTimedCashModalWindow*>(
        switchboard->transform()->GetChild(0)->gameObject()->GetComponent<AbstractModalWindow>());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->headerTXT->text(), "GREAT!");
    EXPECT_EQ(info->contentTXT->text(), "YOU HAVE EARNED\n300");

    Seconds(1.05);  // the next check
    EXPECT_FALSE(Pressable());
    EXPECT_TRUE(LabelShown());
    ExpectCountdownByTheClock();  // 4:59 or 5:00 on an idle machine
    const std::string first = Countdown();
    MoveClock(1);
    Seconds(1);
    EXPECT_NE(Countdown(), first);
}

TEST_F(NeedCashButtonTest, ASecondTapBeforeTheCheckPaysNothingMore) {
    MakeButton();
    ASSERT_TRUE(TapUi("Cash"));
    ASSERT_TRUE(TapUi("Cash"));  // still pressable: the check has not run yet
    EXPECT_EQ(data().money(), 500);
    EXPECT_EQ(InfoWindows(), 1);
}

TEST_F(NeedCashButtonTest, AvailableAgainAtTheFirstCheckAfterThePeriod) {
    MakeButton();
    ASSERT_TRUE(TapUi("Cash"));
    const double pressed = data().lastShowedOffer();
    Seconds(1.05);
    // Just before the end: still waiting, the label on its last second.
    MoveClock(pressed + 299.5 - Util::TimeInSeconds());
    Seconds(1);
    EXPECT_FALSE(Pressable());
    EXPECT_EQ(Countdown(), "0:00");
    MoveClock(1.0);
    Seconds(1);
    EXPECT_TRUE(Pressable());
    EXPECT_FALSE(LabelShown());
}

TEST_F(NeedCashButtonTest, ARestartWithinThePeriodContinuesTheCountdown) {
    data().SetLastShowedOffer(Util::TimeInSeconds() - 120);  // taken two minutes ago
    MakeButton();
    Seconds(1.05);
    EXPECT_FALSE(Pressable());
    ExpectCountdownByTheClock();  // 2:59 or 3:00 on an idle machine
}

TEST_F(NeedCashButtonTest, AClockSetBackShowsMoreThanFiveMinutesAndKeepsItWaiting) {
    MakeButton();
    ASSERT_TRUE(TapUi("Cash"));
    MoveClock(-150);
    Seconds(1.05);
    EXPECT_FALSE(Pressable());
    ExpectCountdownByTheClock();  // 7:29 or 7:30 on an idle machine
    MoveClock(150 + 297);         // three seconds short, for the real ones a busy machine lets pass
    Seconds(1);
    EXPECT_FALSE(Pressable());
    MoveClock(4);
    Seconds(1);
    EXPECT_TRUE(Pressable());
}

TEST_F(NeedCashButtonTest, AClockYearsAwayDoesNotOverflowTheCountdown) {
    MakeButton();
    ASSERT_TRUE(TapUi("Cash"));
    MoveClock(-1e12);
    Seconds(1.05);
    EXPECT_FALSE(Pressable());
    EXPECT_EQ(Countdown().find('-'), std::string::npos) << Countdown();
}

}  // namespace
}  // namespace game
