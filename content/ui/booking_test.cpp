// Each event that books money is one save: had the game been killed after any write the event
// made, the next start finds the record as it was before the event or as it is after it, never
// half of it (the money without the sold building, the price of a district still closed).
#include <memory>

#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "game/app/util.h"
#include "game/ui/dialogs/need_cash_button.h"
#include "tests/support/recording_prefs_backend.h"
#include "tests/support/sale_test_support.h"

namespace game {
namespace {

using testing::Ledger;

class BookingTest : public testing::SaleTest {
protected:
    BookingTest() {
        engine.SetService(std::make_shared<engine::Preferences>(backend));
        Frame();  // the controller subscribes
    }

    Ledger Live() { return testing::LedgerOf(GameData::MapFromGameData(data())); }

    // Runs `event` and checks every write it made against the record before and after it.
    template <typename Event>
    void ExpectEveryWriteBeforeOrAfter(Event event) {
        const Ledger before = Live();
        const size_t first = backend->writes.size();
        event();
        const Ledger after = Live();
        ASSERT_NE(before, after) << "the event booked nothing";
        ASSERT_GT(backend->writes.size(), first) << "the event stored nothing";
        for (size_t i = first; i < backend->writes.size(); ++i) {
            SCOPED_TRACE("killed after write " + std::to_string(i - first + 1) + " of " +
                         std::to_string(backend->writes.size() - first));
            const std::optional<Ledger> stored = testing::StoredLedger(backend->writes[i]);
            ASSERT_TRUE(stored.has_value());
            EXPECT_TRUE(*stored == before || *stored == after)
                << "stored: " << *stored << "\nbefore: " << before << "\nafter:  " << after;
        }
        EXPECT_EQ(testing::StoredLedger(backend->writes.back()), after);
    }

    // District 1 sold with `money`; the open button buys district 2, for the money or by an
    // advert watched to its end.
    void BuyDistrictTwo(int money, bool byAdvert) {
        for (int b = 1; b <= 6; ++b) {
            data().SetSoldBuilding(GameData::IndexesTobuildingName(1, b));
        }
        data().SetMoney(money);
        OpenMap();
        testing::WatchNextRewarded(byAdvert);
        ExpectEveryWriteBeforeOrAfter([&] {
            ASSERT_TRUE(TapUi("MapOpenDistrictButton"));
            Seconds(1);
        });
        EXPECT_TRUE(data().IsDistrictBought(2));
    }

    std::shared_ptr<testing::RecordingPrefsBackend> backend =
        std::make_shared<testing::RecordingPrefsBackend>();
};

TEST_F(BookingTest, ASaleBooksTheMoneyTheProfitAndTheSoldBuildingInOneSave) {
    Seconds(0.5);  // the root's start builds 1_1
    OpenOffers();
    Press("OfferAcceptButton");
    Seconds(2);
    ExpectEveryWriteBeforeOrAfter([&] {
        ASSERT_TRUE(TapUi("OfferNoThanksButton"));
        Seconds(2.5);  // the fade, the map
    });
    EXPECT_TRUE(data().IsHouseSold(1, 1));
    EXPECT_EQ(data().money(), 200 + data().GetProfit("1_1"));
}

TEST_F(BookingTest, ADistrictBoughtForMoneyIsOneSave) {
    BuyDistrictTwo(1200, false);
    EXPECT_EQ(data().money(), 1200 - 1139);
}

TEST_F(BookingTest, ADistrictOpenedByAnAdvertIsOneSave) {
    BuyDistrictTwo(1139, true);
    EXPECT_EQ(data().money(), 0);
}

TEST_F(BookingTest, TheTimedCashIsTakenAndPaidInOneSave) {
    auto* cash = engine::GameObject::Create("Cash")->AddComponent<NeedCashButton>();
    Frame();
    ExpectEveryWriteBeforeOrAfter([&] { cash->OnPressButton(); });
    EXPECT_EQ(data().money(), 200 + 300);
}

}  // namespace
}  // namespace game
