// The accessibility options as the game scene's screens show them: the corner buttons and the
// map's side buttons mirrored for a left thumb, the colour-safe bar and map as colour-blind
// players see them, and the larger text.
#include <map>

#include <gtest/gtest.h>

#include "content/progress_bar.h"
#include "content/ui/dialogs.h"
#include "content/ui/ui_kit.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_query.h"
#include "game/gameplay/progress_bar_root.h"
#include "tests/support/colour_vision.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

using testing_support::ContrastRatio;
using testing_support::Over;
using testing_support::Vision;

struct Box {
    glm::vec2 min, max;
};

class AccessibilityLooksTest : public testing::SaleTest {
protected:
    AccessibilityLooksTest() {
        bar = content::BuildProgressBar(canvasRoot);
        content::BuildHud(canvasRoot);
        Frame();
    }

    void Set(bool GameSettings::*option, bool on) {
        GameSettings settings = data().currentSettings();
        settings.*option = on;
        data().SetGameSettings(settings);
        Frame();
    }
    static std::map<std::string, Box> Boxes() {
        std::map<std::string, Box> boxes;
        for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
            boxes[info.name] = {info.min, info.max};
        }
        return boxes;
    }
    engine::ui::Image* Named(const std::string& name) const {
        for (engine::ui::Image* image :
             canvasRoot->gameObject()->GetComponentsInChildren<engine::ui::Image>()) {
            if (image->gameObject()->name == name) {
                return image;
            }
        }
        return nullptr;
    }

    ProgressBarRoot* bar = nullptr;
};

TEST_F(AccessibilityLooksTest, LeftHandedMirrorsTheCornerButtonsAndTheMapsSideButtons) {
    OpenMap();
    const float width = static_cast<float>(engine.screen.width);
    const std::vector<std::string> mirrored = {"TimedCashButton", "OptionsButton", "MapMoney",
                                               "MapRateButton"};
    const std::map<std::string, Box> right = Boxes();
    Set(&GameSettings::leftHanded, true);
    const std::map<std::string, Box> left = Boxes();
    for (const std::string& name : mirrored) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(right.contains(name) && left.contains(name));
        const Box& was = right.at(name);
        const Box& is = left.at(name);
        EXPECT_NEAR(is.min.x, width - was.max.x, 0.5f);
        EXPECT_NEAR(is.max.x, width - was.min.x, 0.5f);
        EXPECT_NEAR(is.min.y, was.min.y, 0.5f);
        EXPECT_NEAR(is.max.y, was.max.y, 0.5f);
    }
    // The cash moved to the right-hand corner, the options to the left-hand one.
    EXPECT_GT(left.at("TimedCashButton").min.x, width / 2);
    EXPECT_LT(left.at("OptionsButton").max.x, width / 2);
    // The district's title and entries stay as they were: only the thumb's corners move.
    ASSERT_TRUE(left.contains("MapDistrict"));
    EXPECT_NEAR(left.at("MapDistrict").min.x, right.at("MapDistrict").min.x, 0.5f);

    // A map opened while the option is on comes mirrored; switched off, all go back.
    OpenMap();
    EXPECT_NEAR(Boxes().at("MapRateButton").min.x, left.at("MapRateButton").min.x, 0.5f);
    Set(&GameSettings::leftHanded, false);
    const std::map<std::string, Box> back = Boxes();
    for (const std::string& name : mirrored) {
        EXPECT_NEAR(back.at(name).min.x, right.at(name).min.x, 0.5f) << name;
    }
}

// The bar's two halves and its two fills, drawn over the panel and the track over any backdrop
// (the scene shows through), are more than 3:1 apart in luminance for every kind of colour
// vision, and the water's are striped.
TEST_F(AccessibilityLooksTest, TheColourSafeBarsHalvesDifferInBrightnessForEveryVision) {
    Set(&GameSettings::colorSafeBar, true);
    engine::ui::Image* fill = bar->container.progressBarBody.get();
    ASSERT_NE(fill, nullptr);
    fill->fillAmount = 0.3f;
    Frame();
    const glm::vec4 foamFill = fill->color;
    fill->fillAmount = 0.8f;
    Frame();
    const glm::vec4 waterFill = fill->color;
    EXPECT_NE(fill->sprite, Named("FoamHalf")->sprite);  // striped, the halves' plain one isn't
    EXPECT_NE(Named("WaterHalf")->sprite, Named("FoamHalf")->sprite);

    const glm::vec4 panel = Named("ProgressBar")->color;
    const glm::vec4 track = Named("Track")->color;
    const glm::vec4 foamHalf = Named("FoamHalf")->color;
    const glm::vec4 waterHalf = Named("WaterHalf")->color;
    const glm::vec3 backdrops[] = {
        {0, 0, 0}, {1, 1, 1}, {0.55f, 0.75f, 0.95f}, {0.38f, 0.68f, 0.42f}};
    for (const Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
        for (const glm::vec3 backdrop : backdrops) {
            SCOPED_TRACE(::testing::Message() << "vision " << static_cast<int>(vision) << " over "
                                              << backdrop.r << backdrop.g);
            const glm::vec3 under = Over(track, Over(panel, backdrop));
            // Each striped colour in its full stripe and in its gap.
            for (const float stripe : {1.0f, content::ui::kStripeGap}) {
                const glm::vec4 water{glm::vec3(waterHalf), waterHalf.a * stripe};
                EXPECT_GE(ContrastRatio(Over(foamHalf, under), Over(water, under), vision), 3.0f);
                const glm::vec4 filled{glm::vec3(waterFill), waterFill.a * stripe};
                EXPECT_GE(ContrastRatio(Over(foamFill, under), Over(filled, under), vision), 3.0f);
            }
        }
    }
    // Switched off, the bar has its plain look again.
    Set(&GameSettings::colorSafeBar, false);
    EXPECT_EQ(Named("WaterHalf")->sprite, Named("FoamHalf")->sprite);
}

TEST_F(AccessibilityLooksTest, TheColourSafeMapsAdvertEntryDiffersInBrightnessAndPattern) {
    Set(&GameSettings::colorSafeBar, true);
    OpenMap();
    const SelectionElement& forSale = *Entry(1);
    const SelectionElement& byAdvert = *Entry(3);
    ASSERT_EQ(byAdvert.look(), SelectionElement::Look::ByAdvert);
    const glm::vec4 plain = forSale.container.rootPanel->color;
    const glm::vec4 advert = byAdvert.container.rootPanel->color;
    for (const Vision vision : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
        EXPECT_GE(ContrastRatio(glm::vec3(plain), glm::vec3(advert), vision), 3.0f)
            << static_cast<int>(vision);
    }
    EXPECT_NE(byAdvert.container.rootPanel->sprite, forSale.container.rootPanel->sprite);
    // The looks follow the option at once: every entry redraws on the change.
    Set(&GameSettings::colorSafeBar, false);
    EXPECT_EQ(Entry(3)->container.rootPanel->color, Entry(3)->container.addOfferColor);
    EXPECT_EQ(Entry(3)->container.rootPanel->sprite, Entry(1)->container.rootPanel->sprite);
}

// Larger text draws every label a quarter larger where its box allows, and none smaller than
// without the option.
TEST_F(AccessibilityLooksTest, LargerTextGrowsEveryLabelThatHasRoomAndShrinksNone) {
    OpenMap();
    auto labels = [&] {
        std::vector<std::pair<std::string, float>> seen;
        for (const engine::UiDrawItem& item : engine.Service<engine::UiDrawList>().items) {
            if (!item.text.empty()) {
                seen.emplace_back(item.text, item.fitScale);
            }
        }
        return seen;
    };
    const auto normal = labels();
    Set(&GameSettings::largerText, true);
    Frame();
    const auto larger = labels();
    ASSERT_EQ(larger.size(), normal.size());
    int grown = 0;
    for (size_t i = 0; i < normal.size(); ++i) {
        SCOPED_TRACE(normal[i].first);
        EXPECT_GE(larger[i].second, normal[i].second - 1e-3f);
        EXPECT_LE(larger[i].second, 1.25f + 1e-3f);
        grown += larger[i].second > 1.25f - 1e-3f ? 1 : 0;
    }
    EXPECT_GT(grown, static_cast<int>(normal.size()) / 2);
    Set(&GameSettings::largerText, false);
    Frame();
    EXPECT_EQ(labels(), normal);
}

}  // namespace
}  // namespace game
