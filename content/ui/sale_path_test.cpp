// The game flow's part of the loop on the real screens: clear complete opens the offers, a sale
// fades out the building and fades in the map, a start with 1_1 sold opens the map.
#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/gameplay/building_model.h"
#include "game/ui/dialogs/campaign_ending.h"
#include "game/ui/dialogs/rate_us_root.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

class SalePathTest : public testing::SaleTest {
protected:
    SalePathTest() {
        Frame();  // the controller subscribes
    }
};

TEST_F(SalePathTest, ClearCompleteOpensTheOffersAndTheSaleFadesToTheMap) {
    Seconds(0.5);  // the root's start builds 1_1
    engine::Ref<BuildingModel> building = engine::FindObjectOfType<BuildingModel>();
    ASSERT_NE(building.get(), nullptr);
    hub().OnClearComplete();
    EXPECT_FALSE(controller().isControlsActive);
    ASSERT_NE(engine::FindObjectOfType<OfferRootDialogue>(), nullptr);
    sequence = engine::FindObjectOfType<OfferRootDialogue>();
    Seconds(1.2);
    ASSERT_NE(window(), nullptr);
    window()->FillData(200, 100, 80, 1, sequence.get());
    Press("OfferAcceptButton");
    Seconds(2);
    ASSERT_TRUE(TapUi("OfferNoThanksButton"));
    EXPECT_TRUE(data().IsHouseSold(1, 1));
    EXPECT_EQ(data().money(), 180);
    EXPECT_EQ(data().GetProfit("1_1"), -20);

    // To black: the building goes, and only when the screen is clear again does the map open.
    auto* fader = root->components->blackScreen.get();
    int frames = 0;
    while (building.get() && frames++ < 120) {
        EXPECT_EQ(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
        Frame();
    }
    EXPECT_EQ(building.get(), nullptr);
    EXPECT_GT(fader->currentAlpha(), 0.95f);
    EXPECT_EQ(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
    Seconds(1);
    EXPECT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
    EXPECT_EQ(Logged("Selector"), 1);
    EXPECT_EQ(engine::FindObjectOfType<RateUsRoot>(), nullptr);
}

// The sale of the campaign's last building ends it: over the map, the celebration with the
// totals, once; the preferences keep that it was shown.
TEST_F(SalePathTest, SellingTheLastBuildingOpensTheEndingOnceOverTheMap) {
    Seconds(0.5);
    for (int d = 1; d <= GameData::maxDistrictsCount; ++d) {
        for (int b = 1; b <= GameData::maxBuildingsOnDistrict; ++b) {
            if (d < 12 || b < 6) {
                const std::string name = GameData::IndexesTobuildingName(d, b);
                data().SetSoldBuilding(name);
                data().AddProfitToList(name, d == 3 && b == 2 ? 5000 : 10);
            }
        }
    }
    hub().BuildingSold("12_5");  // a sale again of an earlier one: not the end yet
    Seconds(2);
    EXPECT_EQ(engine::FindObjectOfType<CampaignEnding>(), nullptr);
    for (BuildingsSelector* shown : engine::FindObjectsOfType<BuildingsSelector>()) {
        engine::Destroy(shown->gameObject());
    }
    data().AddProfitToList("12_6", -40);
    hub().BuildingSold("12_6");
    Seconds(2);
    CampaignEnding* ending = engine::FindObjectOfType<CampaignEnding>();
    ASSERT_NE(ending, nullptr);
    EXPECT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
    EXPECT_EQ(ending->totals().housesWashed, 72);
    EXPECT_EQ(ending->totals().moneyEarned, 70 * 10 + 5000 - 40);
    EXPECT_EQ(ending->totals().bestSale, 5000);
    EXPECT_EQ(ending->totals().bestBuilding, "3_2");
    EXPECT_EQ(ending->housesTXT->text(), "HOUSES WASHED: 72");
    EXPECT_EQ(ending->bestTXT->text(), "BEST SALE: 5.0K (3_2)");
    EXPECT_EQ(engine::PlayerPrefs::GetString(CampaignEnding::kPrefsKey), "shown");

    Press("EndingCloseButton");
    Seconds(1);
    EXPECT_EQ(engine::FindObjectOfType<CampaignEnding>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);  // the map stays
    EXPECT_EQ(CampaignEnding::ShowIfDue(data()), nullptr);              // once only
}

TEST_F(SalePathTest, SellingTheSecondBuildingUnratedAsksForTheRatingDialog) {
    Seconds(0.5);
    hub().BuildingSold("1_2");
    Seconds(2);
    EXPECT_NE(engine::FindObjectOfType<RateUsRoot>(), nullptr);  // the rating dialog opened
    EXPECT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
}

TEST_F(SalePathTest, StartOpensTheMapOnceTheFirstBuildingIsSold) {
    data().SetSoldBuilding("1_1");
    Seconds(0.5);  // the root's start
    EXPECT_EQ(Logged("Selector"), 1);
    EXPECT_NE(engine::FindObjectOfType<BuildingsSelector>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<BuildingModel>(), nullptr);
}

}  // namespace
}  // namespace game
