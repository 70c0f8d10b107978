/*
 * Drives the run-time progress record through its public calls and checks what each one leaves in
 * memory, in the stored text, in the log and on the event hub. A test takes a record from
 * LoadGameData, ResetGameData or MapToGameData, changes it, and then looks either at the record
 * itself or at what GameProgressSaver reads back. Where survival matters, Restart comes between
 * the change and a second LoadGameData, so the values can only come from the store. Changes made
 * through methods are stored at once, while plain field writes wait for the next such change;
 * several tests depend on that difference.
 */
#include "game/state/game_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/app/util.h"
#include "game/state/economics.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

using testing::ProgressTest;

// Adds nothing of its own: the name groups the tests, and the backend, the log, Restart and
// MakeHub come from the base fixture.
class GameDataTest : public ProgressTest {};

TEST_F(GameDataTest, ANewPlayerStartsWithTheInitialRecord) {
    const auto data = GameData::LoadGameData();
    EXPECT_EQ(data->money(), 200);
    EXPECT_EQ(data->currentDistrictNum, 1);
    EXPECT_EQ(data->currentBuildingName, "");
    EXPECT_EQ(data->gameRated(), 0);
    // The same -300 replaces a stored moment that cannot be used, so a new player and a discarded
    // moment look alike to the countdown.
    EXPECT_EQ(data->lastShowedOffer(), -300.0);
    EXPECT_FALSE(data->termsOfUseAccepted);
    // The three values are vibrate, audio and adDisabled. The other members take their in-class
    // defaults, so the comparison also requires reducedMotion to be off here.
    EXPECT_EQ(*data->gameSettings, (GameSettings{true, true, false}));
    EXPECT_TRUE(data->IsDistrictBought(1));
    EXPECT_FALSE(data->IsDistrictBought(2));
    EXPECT_FALSE(data->IsHouseSold(1, 1));
    EXPECT_FALSE(data->IsFirstBuildingComplete());
    // A building without a recorded sale reads as 0 and needs no entry in the profit map.
    EXPECT_EQ(data->GetProfit("1_1"), 0);
    const GameDataSaveItem item = GameData::MapFromGameData(*data);
    EXPECT_TRUE(item.cleanHouses.empty());
    EXPECT_EQ(item.openedDistricts, std::vector<std::string>{"1"});
    EXPECT_TRUE(item.profitSoldHouses.empty());
    // Loading stores nothing; the first change does.
    EXPECT_TRUE(backend->stored.empty());
}

TEST_F(GameDataTest, MoneyEqualToThePriceIsNotEnough) {
    struct Case {
        int district, building, money;
        bool enough;
    };
    // Rows on both sides of a price pin the strict comparison: building 1_1 is refused with 99 and
    // 100 and allowed with 101, so the price is 100 and one unit more is needed. Building 12_4
    // shows the same at 671200 and 671201.
    const Case cases[] = {
        {1, 1, 99, false},     {1, 1, 100, false},      {1, 1, 101, true}, {12, 4, 671200, false},
        {12, 4, 671201, true}, {12, 6, 1555199, false}, {3, 6, -5, false},
    };
    auto data = GameData::ResetGameData();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.district << "_" << c.building << " " << c.money);
        data->SetMoney(c.money);
        EXPECT_EQ(data->IsMoneyEnoghtForBuy(c.district, c.building), c.enough);
    }
}

TEST_F(GameDataTest, BuildingNamesAndTheirSplit) {
    EXPECT_EQ(GameData::IndexesTobuildingName(12, 6), "12_6");
    EXPECT_EQ(GameData::IndexesTobuildingName(3, 5), "3_5");
    struct Case {
        const char* name;
        int level, number;
    };
    const Case cases[] = {
        {"12_6", 12, 6}, {"1_1", 1, 1}, {"3_5_7", 3, 5},  // text after a second underscore
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value -1 differs from every expected index and from the 0 given on failure, so
        // an output the call forgot to write would show up.
        int level = -1;
        int number = -1;
        GameData::BuildingNameToIndexes(c.name, level, number);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(number, c.number);
    }
    // Extra text after a second underscore is accepted silently: 3_5_7 gives 3 and 5 without an
    // error in the log.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameDataTest, ANameTheGameDidNotMakeIsLoggedAndGivesZeros) {
    // Each name breaks the pattern in another way: empty, no underscore, nothing after it, nothing
    // before it, another separator, letters for digits, and a space behind the first number.
    for (const char* name : {"", "3", "3_", "_5", "3-5", "a_b", "3 _5"}) {
        SCOPED_TRACE(name);
        int level = -1;
        int number = -1;
        // The error count grows over the whole loop, so each name is measured against the count
        // just before its own call.
        const int before = Errors();
        GameData::BuildingNameToIndexes(name, level, number);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(Errors(), before + 1);
    }
}

TEST_F(GameDataTest, SalesKeepDuplicatesAndLosses) {
    auto data = GameData::ResetGameData();
    data->ChangeMoney(-20);
    data->AddProfitToList("1_1", -120);
    data->SetSoldBuilding("1_1");
    // The second sale of the same building is appended, not merged. IsHouseSold cannot show the
    // difference, so the list itself is compared after the restart.
    data->SetSoldBuilding("1_1");
    EXPECT_TRUE(data->IsHouseSold(1, 1));
    EXPECT_TRUE(data->IsFirstBuildingComplete());
    EXPECT_EQ(data->GetProfit("1_1"), -120);
    EXPECT_EQ(data->GetProfit("1_2"), 0);

    Restart();
    const auto loaded = GameData::LoadGameData();
    EXPECT_EQ(GameData::MapFromGameData(*loaded).cleanHouses,
              (std::vector<std::string>{"1_1", "1_1"}));
    EXPECT_EQ(loaded->GetProfit("1_1"), -120);
    // The starting 200 less 20. Recording a loss of 120 does not touch the money, which has to be
    // changed by its own call.
    EXPECT_EQ(loaded->money(), 180);
}

TEST_F(GameDataTest, MoneyGoesNegativeButNeverWrapsRound) {
    auto data = GameData::ResetGameData();
    data->ChangeMoney(-500);
    EXPECT_EQ(data->money(), -300);
    // One below the upper limit, so adding 10 would overflow an int; the result has to stop at the
    // limit. The lower end is tried the same way, from one above the minimum.
    data->SetMoney(std::numeric_limits<int>::max() - 1);
    data->ChangeMoney(10);
    EXPECT_EQ(data->money(), std::numeric_limits<int>::max());
    data->SetMoney(std::numeric_limits<int>::min() + 1);
    data->ChangeMoney(-10);
    EXPECT_EQ(data->money(), std::numeric_limits<int>::min());
}

// Each change stores the whole record first; a data-changed subscriber then reads it back.
TEST_F(GameDataTest, EveryChangeStoresTheRecordAndThenRaisesTheEvent) {
    // One row per changing method: `apply` makes the change on a freshly reset record, and
    // `stored` tells whether the record read back from the store holds it.
    struct Change {
        const char* name;
        std::function<void(GameData&)> apply;
        std::function<bool(const GameDataSaveItem&)> stored;
    };
    // Expected values build on the reset record: ChangeMoney(-250) starts from 200 and so leaves
    // -50.
    const Change changes[] = {
        {"SetMoney", [](GameData& d) { d.SetMoney(1234); },
         [](const GameDataSaveItem& s) { return s.money == 1234; }},
        {"ChangeMoney", [](GameData& d) { d.ChangeMoney(-250); },
         [](const GameDataSaveItem& s) { return s.money == -50; }},
        {"AddProfitToList", [](GameData& d) { d.AddProfitToList("2_3", -40); },
         [](const GameDataSaveItem& s) { return s.profitSoldHouses.at("2_3") == -40; }},
        {"SetSoldBuilding", [](GameData& d) { d.SetSoldBuilding("2_3"); },
         [](const GameDataSaveItem& s) {
             return s.cleanHouses == std::vector<std::string>{"2_3"};
         }},
        {"OpenDistrict", [](GameData& d) { d.OpenDistrict(2); },
         [](const GameDataSaveItem& s) {
             // District 1 is open from the start, so opening 2 appends to the list.
             return s.openedDistricts == std::vector<std::string>{"1", "2"};
         }},
        {"SetTermsAccepted", [](GameData& d) { d.SetTermsAccepted(); },
         [](const GameDataSaveItem& s) { return s.termsOfUseAccepted; }},
        {"SetGameSettings", [](GameData& d) { d.SetGameSettings(false, true); },
         [](const GameDataSaveItem& s) {
             return *s.gameSettings == GameSettings{false, true, false};
         }},
        {"SetGameRated", [](GameData& d) { d.SetGameRated(4); },
         [](const GameDataSaveItem& s) { return s.isGameRated == 4; }},
        {"SetLastShowedOffer", [](GameData& d) { d.SetLastShowedOffer(1766455200.125); },
         [](const GameDataSaveItem& s) { return s.lastShowedOffer == 1766455200.125; }},
    };
    GameEventsController& hub = MakeHub();
    int raised = 0;
    bool seenStored = false;
    // Pointing at the current row's check lets one listener, added once, serve every row. It must
    // be set before `apply` runs, because the listener dereferences it.
    const std::function<bool(const GameDataSaveItem&)>* expected = nullptr;
    hub.OnGameDataChangedEvent.AddListener([&] {
        ++raised;
        const auto stored = GameProgressSaver::Load();
        seenStored = stored && (*expected)(*stored);
    });
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The store is emptied before the restart so that no row can pass on what an earlier row
        // stored.
        backend->stored.clear();
        Restart();
        auto data = GameData::ResetGameData();
        data->currentDistrictNum = 7;  // direct writes ride along with the next store
        raised = 0;
        seenStored = false;
        expected = &change.stored;
        change.apply(*data);
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(seenStored);
        // The change under test never mentions the district, so finding 7 shows that the whole
        // record was written and not just the changed member.
        EXPECT_EQ(GameProgressSaver::Load()->currentDistrictNum, 7);
    }
}

TEST_F(GameDataTest, WithoutARootChangesAreStoredAndNotAnnounced) {
    auto data = GameData::ResetGameData();
    data->SetTermsAccepted();
    // The single write belongs to SetTermsAccepted, which also shows that ResetGameData by itself
    // writes nothing.
    EXPECT_EQ(backend->writes, 1);
    Restart();
    EXPECT_TRUE(GameData::LoadGameData()->termsOfUseAccepted);
}

TEST_F(GameDataTest, SettingsAreLoggedBeforeTheyAreStored) {
    auto data = GameData::ResetGameData();
    // Has three outcomes: empty means the line was never logged, false means it was logged before
    // the record was stored, and true means after.
    std::optional<bool> storedAudioWhenLogged;
    engine.log.Subscribe([&](const engine::LogEntry& entry) {
        if (entry.message == "True  -  False") {
            const auto stored = backend->stored.find(GameProgressSaver::kKey);
            storedAudioWhenLogged = stored != backend->stored.end();
        }
    });
    data->SetGameSettings(true, false);
    ASSERT_TRUE(storedAudioWhenLogged.has_value());
    EXPECT_FALSE(*storedAudioWhenLogged);  // nothing stored yet when the line was written
    EXPECT_EQ(CountLogged(engine::LogType::Info, "True  -  False"), 1);
    EXPECT_EQ(*GameProgressSaver::Load()->gameSettings, (GameSettings{true, false, false}));
}

TEST_F(GameDataTest, ARestartReadsWhatTheLastChangeStored) {
    auto data = GameData::ResetGameData();
    data->SetMoney(5000);
    data->OpenDistrict(2);
    // A plain field write stores nothing. AddProfitToList carries this name into the store, and
    // SetSoldBuilding does the same for district 2 below.
    data->currentBuildingName = "2_4";
    data->AddProfitToList("2_4", 330);
    data->currentDistrictNum = 2;
    data->SetSoldBuilding("2_4");
    data->currentDistrictNum = 3;  // a map step with no change after it is not stored

    Restart();
    const auto loaded = GameData::LoadGameData();
    EXPECT_EQ(loaded->money(), 5000);
    EXPECT_TRUE(loaded->IsDistrictBought(2));
    EXPECT_TRUE(loaded->IsHouseSold(2, 4));
    EXPECT_EQ(loaded->GetProfit("2_4"), 330);
    EXPECT_EQ(loaded->currentBuildingName, "2_4");
    EXPECT_EQ(loaded->currentDistrictNum, 2);
}

// A stored timed-cash moment the countdown cannot count from is no moment the game wrote: it
// reads as never shown, and the cash is there at once. Anything the clock can reach is kept,
// a moment ahead of the clock too (the device clock was set back).
TEST_F(GameDataTest, AStoredCashMomentTheCountdownCannotHoldReadsAsNeverShown) {
    // Read once for all rows, while the code under test may read the clock a little later. The
    // margins of 200 and 400 seconds in the rows keep that delay from changing a result.
    const double now = Util::TimeInSeconds();
    const double inf = std::numeric_limits<double>::infinity();
    const double most = std::numeric_limits<int>::max();
    struct Case {
        double stored;
        bool kept;
    };
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), false},
        {inf, false},
        {-inf, false},
        {1e300, false},
        {-1e300, false},
        {now + most, false},        // just past what the seconds left can hold
        {now + most - 400, true},   // just within it
        {now - most + 200, true},   // long ago, and still countable
        {now - most - 400, false},  // long ago beyond the count
        {-300, true},               // a new player's
        {now, true},
        {now + 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Emptied for each row so that the single warning expected below belongs to this row.
        logged.clear();
        GameDataSaveItem item;
        item.lastShowedOffer = c.stored;
        const auto data = GameData::MapToGameData(std::move(item));
        if (c.kept) {
            EXPECT_EQ(data->lastShowedOffer(), c.stored);
            EXPECT_TRUE(logged.empty());
        } else {
            EXPECT_EQ(data->lastShowedOffer(), -300.0);
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].type, engine::LogType::Warning);
        }
    }
}

// The loaded record holds the very settings object that was read, so whoever holds the
// settings sees every later change.
TEST_F(GameDataTest, TheSettingsHaveOneHome) {
    GameDataSaveItem item;
    item.gameSettings = std::make_shared<GameSettings>();
    // A second owner is taken before the item is moved away, so the original object can still be
    // compared afterwards.
    const std::shared_ptr<GameSettings> read = item.gameSettings;
    const auto data = GameData::MapToGameData(std::move(item));
    data->SetGameSettings(false, false);
    // Compares the pointers, not the values: SetGameSettings has to write into the shared object,
    // since replacing it would leave other holders with old settings.
    EXPECT_EQ(data->gameSettings, read);
    EXPECT_FALSE(read->audio);
}

}  // namespace
}  // namespace game
