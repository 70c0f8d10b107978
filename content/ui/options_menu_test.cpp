// The options menu as the game scene has it: the button in the corner, the panel and its two
// switches, over a live hub and record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/ui/dialogs.h"
#include "engine/render/font.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_query.h"
#include "game/gameplay/game_controller.h"
#include "game/localization/localization.h"
#include "game/ui/dialogs/options_panel.h"
#include "game/ui/dialogs/options_root.h"
#include "tests/support/ui_flow_test_support.h"

namespace content {
namespace {

class OptionsMenuTest : public game::testing::UiFlowTest {
protected:
    explicit OptionsMenuTest(glm::ivec2 screen = {1080, 1920}) : UiFlowTest(screen) {
        // The controller hears the hub as in the game.
        controller().SubscribeEvents();
        BuildHud(canvasRoot);
        options = engine::FindObjectOfType<game::OptionsRoot>();
        panel = options->container.optionsPanel.get();
        Frame();
    }

    bool Controls() { return controller().IsControlsActive(); }
    bool PanelActive() const { return panel->gameObject()->activeSelf(); }
    game::OptionsRoot* options = nullptr;
    game::OptionsPanel* panel = nullptr;
};

TEST_F(OptionsMenuTest, OpeningTurnsTheControlsOffAndClosingBringsThemBackHalfASecondLater) {
    hub().TurnControls(true);
    ASSERT_TRUE(TapUi("OptionsButton"));
    EXPECT_TRUE(options->showMenuStatus);
    EXPECT_TRUE(PanelActive());
    EXPECT_FALSE(Controls());
    EXPECT_EQ(panel->animator()->currentState(), "Appear");
    EXPECT_FALSE(options->container.normalIcon->gameObject()->activeSelf());
    EXPECT_TRUE(options->container.activatedIcon->gameObject()->activeSelf());
    Seconds(0.5);

    ASSERT_TRUE(TapUi("OptionsCloseButton"));
    EXPECT_FALSE(options->showMenuStatus);
    EXPECT_EQ(panel->animator()->currentState(), "Hide");
    EXPECT_TRUE(options->container.normalIcon->gameObject()->activeSelf());
    Seconds(0.4);
    EXPECT_FALSE(Controls());
    Seconds(0.15);
    EXPECT_TRUE(Controls());
    EXPECT_TRUE(PanelActive());
    Seconds(1.0);
    EXPECT_FALSE(PanelActive());
}

TEST_F(OptionsMenuTest, ControlsThatWereOffWhenItOpenedStayOff) {
    hub().TurnControls(false);  // a cleaned building waits for its sale
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    ASSERT_TRUE(TapUi("OptionsButton"));  // the button closes an open menu too
    Seconds(2);
    EXPECT_FALSE(Controls());
}

// Opened again before the controls came back: the second opening must not take the panel's own
// "off" for the player's state.
TEST_F(OptionsMenuTest, ReopenedBeforeTheControlsCameBackTheyStillComeBack) {
    hub().TurnControls(true);
    ASSERT_TRUE(TapUi("OptionsButton"));
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.2);
    ASSERT_TRUE(TapUi("OptionsButton"));
    EXPECT_FALSE(Controls());
    Seconds(1);
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.6);
    EXPECT_TRUE(Controls());
}

// The game switched the controls while the panel was up (or hiding): its switch is what the
// panel gives back.
TEST_F(OptionsMenuTest, TheGamesOwnSwitchWhileItIsShownIsWhatComesBack) {
    struct Case {
        bool before;
        bool raised;
        double closedAfter;  // the raise comes while shown, or in the half second after closing
    };
    for (const Case c : {Case{false, true, 0.3}, Case{true, false, 0.3}, Case{false, true, -0.2},
                         Case{true, false, -0.2}}) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.raised << " " << c.closedAfter);
        hub().TurnControls(c.before);
        ASSERT_TRUE(TapUi("OptionsButton"));
        Seconds(0.3);
        if (c.closedAfter < 0) {
            ASSERT_TRUE(TapUi("OptionsCloseButton"));
            Seconds(-c.closedAfter);
        }
        if (c.raised) {
            hub().OnFoamComplete();  // the foam stage ended under the panel: controls on
        } else {
            hub().TurnControls(false);  // the building came clean: the sale opens
        }
        if (c.closedAfter > 0) {
            Seconds(c.closedAfter);
            ASSERT_TRUE(TapUi("OptionsCloseButton"));
        }
        Seconds(2);
        EXPECT_EQ(Controls(), c.raised);
    }
}

TEST_F(OptionsMenuTest, TheCloseButtonWhileItHidesRunsTheHideAgain) {
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.4);
    ASSERT_TRUE(TapUi("OptionsCloseButton"));
    Seconds(0.1);
    options->OnCloseButtonClick();
    EXPECT_FALSE(options->showMenuStatus);
    EXPECT_EQ(panel->animator()->currentState(), "Hide");
    Seconds(2);
    EXPECT_FALSE(PanelActive());
}

TEST_F(OptionsMenuTest, SwitchesShowTheStoredSettingsAndEachTapStoresAtOnce) {
    data().SetGameSettings(true, false);
    options->container.audioSlider->SetValue(1);  // whatever they showed before
    options->container.vibrationSlider->SetValue(0);
    ASSERT_TRUE(TapUi("OptionsButton"));
    EXPECT_EQ(options->container.vibrationSlider->value(), 1.0f);
    EXPECT_EQ(options->container.audioSlider->value(), 0.0f);
    Seconds(0.5);

    logged.clear();
    ASSERT_TRUE(TapUi("AudioSwitch"));  // at its minimum: to its maximum
    EXPECT_EQ(options->container.audioSlider->value(), 1.0f);
    EXPECT_TRUE(data().gameSettings->audio);
    ASSERT_TRUE(TapUi("VibrationSwitch"));  // anywhere else: to its minimum
    EXPECT_EQ(options->container.vibrationSlider->value(), 0.0f);
    EXPECT_FALSE(data().gameSettings->vibrate);
    EXPECT_EQ(Logged("True  -  True"), 1);
    EXPECT_EQ(Logged("False  -  True"), 1);
    Restart();
    const auto stored = game::GameData::LoadGameData();
    EXPECT_FALSE(stored->gameSettings->vibrate);
    EXPECT_TRUE(stored->gameSettings->audio);

    // Closed and opened again, the switches read the settings anew.
    ASSERT_TRUE(TapUi("OptionsCloseButton"));
    Seconds(2);
    data().SetGameSettings(true, true);
    ASSERT_TRUE(TapUi("OptionsButton"));
    EXPECT_EQ(options->container.vibrationSlider->value(), 1.0f);
}

TEST_F(OptionsMenuTest, ReopenedWhileHidingASwitchStillFlipsOnTheFirstTap) {
    data().SetGameSettings(true, true);
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    ASSERT_TRUE(TapUi("AudioSwitch"));  // off
    ASSERT_TRUE(TapUi("OptionsCloseButton"));
    Seconds(0.2);
    data().SetGameSettings(true, true);  // switched on elsewhere meanwhile
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    ASSERT_TRUE(TapUi("AudioSwitch"));
    EXPECT_FALSE(data().gameSettings->audio);
}

TEST_F(OptionsMenuTest, TheSecondPagesSwitchesEachStoreTheirOwnSettingAtOnce) {
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    EXPECT_FALSE(TapUi("LeftHandedSwitch"));  // on the page not shown yet
    ASSERT_TRUE(TapUi("OptionsMoreButton"));
    struct Case {
        const char* name;
        bool game::GameSettings::*member;
    };
    const Case cases[] = {
        {"LeftHandedSwitch", &game::GameSettings::leftHanded},
        {"ColorSafeSwitch", &game::GameSettings::colorSafeBar},
        {"ReducedMotionSwitch", &game::GameSettings::reducedMotion},
        {"LargerTextSwitch", &game::GameSettings::largerText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::GameSettings before = data().currentSettings();
        ASSERT_TRUE(TapUi(c.name));
        game::GameSettings expected = before;
        expected.*(c.member) = true;
        EXPECT_EQ(data().currentSettings(), expected);
        Restart();
        EXPECT_EQ(game::GameData::LoadGameData()->currentSettings(), expected);
    }
    for (const Case& c : cases) {
        ASSERT_TRUE(TapUi(c.name));
        EXPECT_FALSE(data().currentSettings().*(c.member)) << c.name;
    }
    EXPECT_EQ(Logged("settings: leftHanded True"), 1);
}

// The haptics button steps normal, off, light, normal; off is the first page's vibration off.
TEST_F(OptionsMenuTest, TheHapticsChoiceStepsThroughOffLightAndNormal) {
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    ASSERT_TRUE(TapUi("OptionsMoreButton"));
    struct Step {
        bool vibrate;
        int strength;
        const char* caption;  // its text's key
    };
    const Step steps[] = {
        {false, game::GameSettings::kHapticsNormal, "HapticsOff"},
        {true, game::GameSettings::kHapticsLight, "HapticsLight"},
        {true, game::GameSettings::kHapticsNormal, "HapticsNormal"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        ASSERT_TRUE(TapUi("HapticsButton"));
        EXPECT_EQ(data().currentSettings().vibrate, step.vibrate);
        EXPECT_EQ(data().currentSettings().hapticsStrength, step.strength);
        EXPECT_EQ(options->access.hapticsCaption->key, step.caption);
        EXPECT_EQ(options->container.vibrationSlider->value(), step.vibrate ? 1.0f : 0.0f);
    }
    // Back on the first page, vibration off then on again brings back the light strength.
    ASSERT_TRUE(TapUi("HapticsButton"));  // off
    ASSERT_TRUE(TapUi("HapticsButton"));  // light
    ASSERT_TRUE(TapUi("OptionsBackButton"));
    ASSERT_TRUE(TapUi("VibrationSwitch"));
    ASSERT_TRUE(TapUi("VibrationSwitch"));
    EXPECT_EQ(data().currentSettings().hapticsLevel(), game::GameSettings::kHapticsLight);
    ASSERT_TRUE(TapUi("VibrationSwitch"));  // off
    ASSERT_TRUE(TapUi("OptionsMoreButton"));
    EXPECT_EQ(options->access.hapticsCaption->key, "HapticsOff");
    // The panel opens on its first page again.
    ASSERT_TRUE(TapUi("OptionsCloseButton"));
    Seconds(2);
    ASSERT_TRUE(TapUi("OptionsButton"));
    EXPECT_TRUE(options->access.firstPage->activeSelf());
    EXPECT_FALSE(options->access.secondPage->activeSelf());
}

TEST_F(OptionsMenuTest, AMissingReferenceIsReportedOnceWithTheButtonsName) {
    engine::GameObject* object =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("BareOptions", canvasRoot);
    object->AddComponent<game::OptionsRoot>();
    Frames(3);
    EXPECT_EQ(Logged("Not all comps installed in  BareOptions"), 1);
    EXPECT_EQ(Logged("Not all comps installed in  OptionsButton"), 0);
}

// Only the word of the switch's position shows, and all of it stands clear of the knob, in
// every language and both positions.
TEST_F(OptionsMenuTest, ASwitchShowsTheWordOfItsPositionBesideTheKnob) {
    RegisterContent(engine);
    game::Localization::Init(true);  // the labels found no table when the panel was made
    ASSERT_EQ(game::Localization::Languages().size(), 6u);
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    const std::shared_ptr<engine::Font> font = engine.Service<engine::FontLibrary>().Bold();
    ASSERT_NE(font, nullptr);
    for (const std::string& language : game::Localization::Languages()) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(language + (on ? " on" : " off"));
            game::Localization::ChangeLanguage(language);
            options->container.audioSlider->SetValue(on ? 1.0f : 0.0f);
            Frame();
            const std::string shown = game::Localization::Value(on ? "On" : "Off", "");
            const std::string hidden = game::Localization::Value(on ? "Off" : "On", "");
            glm::vec2 knobMin{0}, knobMax{0}, trackMin{0}, trackMax{0};
            for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
                if (info.name == "AudioSwitchKnob") {
                    knobMin = info.min;
                    knobMax = info.max;
                } else if (info.name == "AudioSwitch") {
                    trackMin = info.min;
                    trackMax = info.max;
                }
            }
            int words = 0;
            for (const engine::UiDrawItem& item : engine.Service<engine::UiDrawList>().items) {
                if (item.kind != engine::UiDrawItem::Kind::Text || item.min.x < trackMin.x ||
                    item.max.x > trackMax.x || item.min.y < trackMin.y || item.max.y > trackMax.y) {
                    continue;  // not the audio switch's
                }
                ++words;
                EXPECT_EQ(item.text, shown);
                EXPECT_NE(item.text, hidden);
                const engine::TextLayout layout = font->Layout(item.text, item.fontSize, item.min,
                                                               item.max, item.alignment, item.wrap);
                ASSERT_FALSE(layout.glyphs.empty());
                float left = layout.glyphs.front().min.x;
                float right = layout.glyphs.front().max.x;
                for (const engine::GlyphQuad& glyph : layout.glyphs) {
                    left = std::min(left, glyph.min.x);
                    right = std::max(right, glyph.max.x);
                }
                EXPECT_GE(left, trackMin.x);
                EXPECT_LE(right, trackMax.x);
                if (on) {
                    EXPECT_LT(right, knobMin.x);
                } else {
                    EXPECT_GT(left, knobMax.x);
                }
                EXPECT_GE(item.fitScale, 0.7f);
            }
            EXPECT_EQ(words, 1);
        }
    }
}

// The corner buttons and the panel on the screens the game must suit, clear of the advert
// banner's strip at the bottom.
class HudLookTest : public OptionsMenuTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    HudLookTest() : OptionsMenuTest(GetParam()) {}
};

TEST_P(HudLookTest, ButtonsAndPanelFitAndStayReachable) {
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    const glm::vec2 screen(GetParam());
    const float scale = std::sqrt(screen.x / 1080 * screen.y / 1920);
    std::vector<std::string> reachable = {"OptionsButton", "VibrationSwitch", "AudioSwitch",
                                          "OptionsCloseButton"};
    bool cashBehind = false;
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        // The advert banner is the one that belongs in the bottom strip; the panel's backdrop
        // covers the whole screen.
        if (info.name == "Canvas" || info.name.empty() || info.name.rfind("Advert", 0) == 0 ||
            info.name == "OptionsPanel") {
            continue;
        }
        if (info.name == "TimedCashButton") {
            cashBehind = !info.reachable;  // dimmed behind the open panel; the cog closes it
        }
        EXPECT_GE(info.min.x, 0) << info.name;
        EXPECT_GE(info.min.y, 50 * scale) << info.name;  // the banner's strip
        EXPECT_LE(info.max.x, screen.x) << info.name;
        EXPECT_LE(info.max.y, screen.y) << info.name;
        if (std::erase(reachable, info.name)) {
            EXPECT_TRUE(info.reachable) << info.name;
            EXPECT_GE(info.max.y - info.min.y, 0.05f * std::min(screen.x, screen.y)) << info.name;
        }
    }
    EXPECT_TRUE(reachable.empty()) << reachable.front();
    EXPECT_TRUE(cashBehind);
}

TEST_P(HudLookTest, TheSecondPagesControlsAreReachable) {
    ASSERT_TRUE(TapUi("OptionsButton"));
    Seconds(0.5);
    ASSERT_TRUE(TapUi("OptionsMoreButton"));
    const glm::vec2 screen(GetParam());
    std::vector<std::string> reachable = {
        "LeftHandedSwitch", "ColorSafeSwitch",   "ReducedMotionSwitch", "LargerTextSwitch",
        "HapticsButton",    "OptionsBackButton", "OptionsCloseButton"};
    std::vector<std::pair<std::string, std::pair<glm::vec2, glm::vec2>>> boxes;
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        if (std::erase(reachable, info.name)) {
            EXPECT_TRUE(info.reachable) << info.name;
            EXPECT_GE(info.min.x, 0) << info.name;
            EXPECT_LE(info.max.x, screen.x) << info.name;
            EXPECT_GE(info.max.y - info.min.y, 0.04f * std::min(screen.x, screen.y)) << info.name;
            boxes.push_back({info.name, {info.min, info.max}});
        }
    }
    EXPECT_TRUE(reachable.empty()) << reachable.front();
    // No two controls overlap.
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& [a, b] = std::pair(boxes[i].second, boxes[j].second);
            const bool apart = a.second.x <= b.first.x || b.second.x <= a.first.x ||
                               a.second.y <= b.first.y || b.second.y <= a.first.y;
            EXPECT_TRUE(apart) << boxes[i].first << " / " << boxes[j].first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1536, 2048), glm::ivec2(1280, 720)));

}  // namespace
}  // namespace content
