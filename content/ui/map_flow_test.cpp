/*
 * Drives the district map through taps, direct handler calls and changes to the game record, then
 * reads back what the entries, buttons and money show. A typical test sets the record, calls
 * OpenMap, acts, lets time pass with Seconds, and checks both the widgets and the record. The map
 * and data() are shared through the fixture: a change to the record while the map is open is
 * expected to redraw it without reopening. MapLookTest repeats one prepared state at five screen
 * sizes to check that the map fits and can be tapped.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/ui/building_icons.h"
#include "content/ui/ui_kit.h"
#include "engine/render/sprite.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "game/app/accessibility.h"
#include "game/state/economics.h"
#include "game/ui/dialogs/rate_us_root.h"
#include "game/ui/selection/district_opening.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

using Look = SelectionElement::Look;

// Marks the six buildings of a district sold by name, such as "1_4" for district 1, building 4. No
// profit or money is set here, so each test chooses the money itself.
void SellDistrict(GameData& data, int district) {
    for (int b = 1; b <= 6; ++b) {
        data.SetSoldBuilding(GameData::IndexesTobuildingName(district, b));
    }
}

// True as soon as one element of that name is shown; hidden ones with the same name are passed
// over. False means hidden or absent alike, so it does not prove that the element is gone.
bool ShownNamed(const std::string& name) {
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        if (info.name == name && info.shown) {
            return true;
        }
    }
    return false;
}

class MapFlowTest : public testing::SaleTest {
protected:
    // Reads the looks in building order, so index 0 is building 1. The map must be open, and the
    // result is a snapshot: call it again after the record changes.
    std::vector<Look> Looks() {
        std::vector<Look> looks;
        for (int b = 1; b <= 6; ++b) {
            looks.push_back(Entry(b)->look());
        }
        return looks;
    }
    void SellAll(int district) { SellDistrict(data(), district); }
};

// A new game has 200: buildings 1 and 2 are within reach, building 3 at 225 is the first that is
// not and so is offered for an advert, and 4 to 6 stay out of reach.
TEST_F(MapFlowTest, ANewPlayerSeesTwoForSaleTheThirdByAdvertAndTheRestOutOfReach) {
    OpenMap();
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::ForSale, Look::ForSale, Look::ByAdvert,
                                          Look::OutOfReach, Look::OutOfReach, Look::OutOfReach}));
    const SelectionElement& third = *Entry(3);
    EXPECT_EQ(third.container.rootPanel->color, third.container.addOfferColor);
    EXPECT_TRUE(third.container.AdIcon->gameObject()->activeSelf());
    EXPECT_EQ(third.container.priceToBuyTXT->text(), "225");
    EXPECT_EQ(Entry(1)->container.rootPanel->color, Entry(1)->container.normalOfferColor);
    EXPECT_FALSE(Entry(1)->container.AdIcon->gameObject()->activeSelf());
    EXPECT_EQ(Entry(4)->container.icon->color,
              Entry(4)->container.darkBuildingSpriteColoraddOfferColor);
    EXPECT_EQ(Entry(2)->container.icon->color, Entry(2)->container.normalBuildingSpriteColor);
    // Every picture is there, the size the map expects.
    for (int b = 1; b <= 6; ++b) {
        const auto& sprite = Entry(b)->container.icon->sprite;
        ASSERT_NE(sprite, nullptr) << b;
        EXPECT_EQ(sprite->name, content::BuildingIconPath(1, b));
        EXPECT_EQ(sprite->pixelSize, glm::vec2(content::kIconWidth, content::kIconHeight));
    }
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(map->container.districtNumTXT->text(), "DISTRICT 1");
    EXPECT_EQ(map->container.moneyText->text(), "200");
}

TEST_F(MapFlowTest, WithExactlyTheSecondPriceTheSecondIsForSaleAndTheThirdByAdvert) {
    // 150 is the price of building 2, so this pins the comparison as inclusive: money equal to the
    // price is enough.
    data().SetMoney(150);
    OpenMap();
    EXPECT_EQ(Looks()[1], Look::ForSale);
    EXPECT_EQ(Looks()[2], Look::ByAdvert);
}

TEST_F(MapFlowTest, EntriesRedrawOnEveryChangeOfTheRecord) {
    OpenMap();
    data().SetMoney(400);  // as the timed cash does
    EXPECT_EQ(Looks(), (std::vector<Look>{Look::ForSale, Look::ForSale, Look::ForSale,
                                          Look::ForSale, Look::ByAdvert, Look::OutOfReach}));
    data().SetMoney(5000);  // all affordable: no advert entry
    for (Look look : Looks()) {
        EXPECT_EQ(look, Look::ForSale);
    }
    data().AddProfitToList("1_1", -20);
    data().SetSoldBuilding("1_1");
    data().AddProfitToList("1_2", 35);
    data().SetSoldBuilding("1_2");
    const SelectionElement& first = *Entry(1);
    EXPECT_EQ(first.look(), Look::Sold);
    EXPECT_EQ(first.container.profitText->text(), "-20");
    EXPECT_EQ(first.container.profitText->color, content::ui::palette::kLoss);
    EXPECT_EQ(Entry(2)->container.profitText->text(), "35");
    EXPECT_EQ(Entry(2)->container.profitText->color, content::ui::palette::kGain);
    EXPECT_TRUE(first.container.soldPanel->gameObject()->activeSelf());
    EXPECT_FALSE(first.container.PricePanel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(first.container.icon->color.a, 0.6f);
    EXPECT_EQ(map->container.moneyText->text(), "5.0K");
}

TEST_F(MapFlowTest, TappingASoldEntryDoesNothing) {
    data().SetSoldBuilding("1_1");
    OpenMap();
    ASSERT_TRUE(TapUi("MapBuilding1"));
    Seconds(1);
    EXPECT_NE(map.get(), nullptr);
    EXPECT_EQ(data().currentBuildingName, "1_1");
    // The current building is "1_1" in an untouched game as well, so the name alone would not show
    // a wrong start; the count in the log does.
    EXPECT_EQ(Logged("Starting..1/1"), 0);
}

TEST_F(MapFlowTest, ABuildingAtExactlyTheMoneyStartsBehindTheFadeAndLeavesTheMoney) {
    data().SetMoney(150);
    OpenMap();
    ASSERT_TRUE(TapUi("MapBuilding2"));
    EXPECT_EQ(Logged("Starting..1/2"), 1);
    Seconds(1);  // black and back
    EXPECT_EQ(map.get(), nullptr);
    EXPECT_EQ(data().currentBuildingName, "1_2");
    // Starting a building does not charge for it. The price is settled at the sale, where the
    // offer tests expect the money to change by the offer minus the price.
    EXPECT_EQ(data().money(), 150);
    EXPECT_NE(engine::FindObjectOfType<BuildingModel>(), nullptr);
}

TEST_F(MapFlowTest, ABuildingOneAboveTheMoneyShakesTheMoney) {
    data().SetMoney(149);
    OpenMap();
    // Calls the handler directly with district 1, building 2, so the refusal for want of money is
    // tested apart from what the entry itself does with a tap. 149 against 150 is the nearest
    // miss.
    map->OnBuildingTap(1, 2);
    auto* animator = map->container.moneyRoot->gameObject()->GetComponent<engine::ui::Animator>();
    EXPECT_EQ(animator->currentState(), "Shake");
    Seconds(1);
    EXPECT_NE(map.get(), nullptr);
    EXPECT_EQ(data().currentBuildingName, "1_1");
}

TEST_F(MapFlowTest, TheAdvertBuildingStartsWithTheMoneySetToItsPriceAndAFailureChangesNothing) {
    OpenMap();
    testing::WatchNextRewarded(false);
    ASSERT_TRUE(TapUi("MapBuilding3"));
    Seconds(1);
    EXPECT_NE(map.get(), nullptr);
    EXPECT_EQ(data().money(), 200);

    testing::WatchNextRewarded(true);
    ASSERT_TRUE(TapUi("MapBuilding3"));
    Seconds(1);
    EXPECT_EQ(map.get(), nullptr);
    // The money is raised from 200 to the price, 225, and not by the price, which would give 425.
    EXPECT_EQ(data().money(), 225);
    EXPECT_EQ(data().currentBuildingName, "1_3");
}

TEST_F(MapFlowTest, PagingButtonsShowOnlyWhereThereIsAnOpenDistrict) {
    OpenMap();
    EXPECT_FALSE(map->container.prevButton->gameObject()->activeSelf());
    EXPECT_FALSE(map->container.nextButton->gameObject()->activeSelf());
    EXPECT_FALSE(map->container.nextDistrictButton->gameObject()->activeSelf());
    // Opening district 2 in the record is enough to bring up the next button; the district shown
    // changes only with the tap.
    data().OpenDistrict(2);
    EXPECT_TRUE(map->container.nextButton->gameObject()->activeSelf());
    ASSERT_TRUE(TapUi("MapNextButton"));
    EXPECT_EQ(data().currentDistrictNum, 2);
    EXPECT_EQ(map->container.districtNumTXT->text(), "DISTRICT 2");
    EXPECT_EQ(map->selectorPanel->animator()->currentState(), "FromRight");
    // Two panels exist while the old one slides out, so the count below needs the wait.
    Seconds(1.2);
    // The old panel has slid out and gone.
    EXPECT_EQ(map->gameObject()->GetComponentsInChildren<SelectorPanel>().size(), 1u);
    EXPECT_EQ(Entry(1)->levelNum, 2);
    EXPECT_EQ(Entry(1)->container.priceToBuyTXT->text(), "200");
    ASSERT_TRUE(TapUi("MapPrevButton"));
    EXPECT_EQ(data().currentDistrictNum, 1);
}

TEST_F(MapFlowTest, DistrictOneSoldWith1200OpensDistrictTwoForMoney) {
    SellAll(1);
    data().SetMoney(1200);
    OpenMap();
    const auto& c = map->container;
    ASSERT_TRUE(c.nextDistrictButton->gameObject()->activeSelf());
    // The price is 1139, shortened for display; 1200 - 1139 leaves the 61 checked below.
    EXPECT_EQ(c.nextDistrictPrice->text(), "1.1K");
    EXPECT_EQ(c.nextDistrictButtonBodySprite->color, c.normalColor);
    EXPECT_FALSE(c.nextDistrictButtonAdIconSprite->gameObject()->activeSelf());
    ASSERT_TRUE(TapUi("MapOpenDistrictButton"));
    EXPECT_EQ(data().money(), 61);
    EXPECT_TRUE(data().IsDistrictBought(2));
    EXPECT_EQ(data().currentDistrictNum, 2);
    EXPECT_FALSE(c.nextDistrictButton->gameObject()->activeSelf());
}

TEST_F(MapFlowTest, DistrictOneSoldWithExactly1139NeedsAnAdvert) {
    SellAll(1);
    // Money equal to the price is not enough here, unlike for a building: paying needs at least
    // 1140. With 1139 the button takes the advert colour and shows its icon.
    data().SetMoney(1139);
    OpenMap();
    const auto& c = map->container;
    EXPECT_EQ(c.nextDistrictButtonBodySprite->color, c.adColor);
    EXPECT_TRUE(c.nextDistrictButtonAdIconSprite->gameObject()->activeSelf());
    testing::WatchNextRewarded(false);
    ASSERT_TRUE(TapUi("MapOpenDistrictButton"));
    EXPECT_EQ(data().money(), 1139);
    EXPECT_FALSE(data().IsDistrictBought(2));
    EXPECT_EQ(data().currentDistrictNum, 1);
    testing::WatchNextRewarded(true);
    ASSERT_TRUE(TapUi("MapOpenDistrictButton"));
    EXPECT_EQ(data().money(), 0);
    EXPECT_TRUE(data().IsDistrictBought(2));
    EXPECT_EQ(data().currentDistrictNum, 2);
}

// The beat of a district opened over the map: the banner names the district, pops up and fades
// before the beat ends; reduced motion makes a third of the confetti; nothing of it takes a tap
// from the map beneath; it is gone once over.
TEST_F(MapFlowTest, OpeningADistrictCelebratesOverTheMapWithoutTakingItsTaps) {
    OpenMap();
    // Both rounds run on one map, each selling the district before the one to open; the second
    // therefore starts on district 2, where the first ended.
    for (const int district : {2, 3}) {
        const bool reduced = district == 3;
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Accessibility options;
        options.reducedMotion = reduced;
        Accessibility::Apply(options);
        SellAll(district - 1);
        // The first cost in locationCost is that of district 2, hence the offset. One more than
        // the cost takes the money path; the exact cost would ask for an advert.
        data().SetMoney(Economics::locationCost[static_cast<size_t>(district - 2)] + 1);
        Frame();
        ASSERT_TRUE(TapUi("MapOpenDistrictButton"));
        Seconds(0.6);  // the banner up, the confetti falling, the new page in
        auto* beat = engine::FindObjectOfType<DistrictOpening>();
        ASSERT_NE(beat, nullptr);
        EXPECT_EQ(beat->container.bannerText->text(),
                  "DISTRICT " + std::to_string(district) + "\nIS OPEN!");
        EXPECT_TRUE(ShownNamed("DistrictOpeningBannerText"));
        EXPECT_EQ(beat->pieces(), reduced ? 21 : DistrictOpening::kPieces);

        engine::ui::UiSystem& ui = engine::ui::UiSystem::Get();
        ui.Layout();
        std::string taking;  // what of the beat takes a tap, and where
        // Probes the screen every 40 pixels, at 20, 60, 100 and so on both ways, and stops at the
        // first point where the hit belongs to the beat. An empty string afterwards means no
        // probed point was taken.
        for (int x = 20; x < engine.screen.width && taking.empty(); x += 40) {
            for (int y = 20; y < engine.screen.height && taking.empty(); y += 40) {
                const engine::GameObject* hit = ui.RaycastLaidOut({x, y});
                if (hit && hit->transform()->IsChildOf(beat->transform())) {
                    taking = hit->name + " at " + std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(taking, "");
        // About 2.45 seconds after the tap the beat must still be the same object; 0.3 seconds
        // later it must be gone, before the next round looks for its own.
        Seconds(1.85);  // the banner faded, the last confetti still falling
        ASSERT_EQ(engine::FindObjectOfType<DistrictOpening>(), beat);
        EXPECT_FALSE(ShownNamed("DistrictOpeningBannerText"));
        Seconds(0.3);
        EXPECT_EQ(engine::FindObjectOfType<DistrictOpening>(), nullptr);
    }
}

TEST_F(MapFlowTest, DistrictTwelveOffersNoFurtherDistrict) {
    for (int d = 2; d <= 12; ++d) {
        data().OpenDistrict(d);
    }
    SellAll(12);
    // With district 12 sold, the earlier ones open and plenty of money, the button can stay hidden
    // only because no district follows.
    data().SetMoney(100000000);
    data().currentDistrictNum = 12;
    OpenMap();
    EXPECT_FALSE(map->container.nextDistrictButton->gameObject()->activeSelf());
    EXPECT_FALSE(map->container.nextButton->gameObject()->activeSelf());
    EXPECT_TRUE(map->container.prevButton->gameObject()->activeSelf());
}

TEST_F(MapFlowTest, TheRatingButtonAsksForTheDialogAndGoesOnceRated) {
    OpenMap();
    ASSERT_TRUE(map->container.showRateUsButton->gameObject()->activeSelf());
    ASSERT_TRUE(TapUi("MapRateButton"));
    EXPECT_NE(engine::FindObjectOfType<RateUsRoot>(), nullptr);  // the rating dialog opened
    data().SetGameRated(4);
    EXPECT_FALSE(map->container.showRateUsButton->gameObject()->activeSelf());
    data().SetMoney(10);
    EXPECT_FALSE(map->container.showRateUsButton->gameObject()->activeSelf());
}

// The map on the screens the game must suit.
class MapLookTest : public testing::SaleTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so the screen size can be passed
    // to SaleTest here.
    MapLookTest() : SaleTest(GetParam()) {}
};

TEST_P(MapLookTest, EverythingFitsAndTheButtonsAreReachable) {
    SellDistrict(data(), 1);
    data().OpenDistrict(2);
    data().SetMoney(1500);
    data().currentDistrictNum = 2;
    data().SetSoldBuilding("2_1");
    OpenMap();
    Seconds(0.5);
    const glm::vec2 screen(GetParam());
    std::set<std::string> reachable;
    for (const engine::ui::UiElementInfo& info : engine::ui::DescribeUi()) {
        // Keeps to names that start with "Map". MapPanels is left out, while the entries inside it
        // are checked under their own names; the half pixel below allows for rounding.
        if (info.name.rfind("Map", 0) != 0 || info.name == "MapPanels") {
            continue;
        }
        EXPECT_GE(info.min.x, -0.5f) << info.name;
        EXPECT_GE(info.min.y, -0.5f) << info.name;
        EXPECT_LE(info.max.x, screen.x + 0.5f) << info.name;
        EXPECT_LE(info.max.y, screen.y + 0.5f) << info.name;
        if (info.reachable && info.interactable) {
            reachable.insert(info.name);
        }
    }
    // MapBuilding1 is sold here, so a sold entry still has to count as reachable even though
    // tapping it does nothing.
    for (const char* name : {"MapBuilding1", "MapBuilding6", "MapPrevButton", "MapRateButton"}) {
        EXPECT_EQ(reachable.count(name), 1u) << name;
    }
    // Opening district 3 is not offered yet; selling the rest of district 2 offers it.
    SellDistrict(data(), 2);
    Frame();
    EXPECT_TRUE(ShownNamed("MapOpenDistrictButton"));
}

INSTANTIATE_TEST_SUITE_P(Screens, MapLookTest,
                         ::testing::Values(glm::ivec2(1080, 1920), glm::ivec2(390, 844),
                                           glm::ivec2(1080, 2520), glm::ivec2(1536, 2048),
                                           glm::ivec2(1280, 720)));

}  // namespace
}  // namespace game
