/*
 * Checks the snapshot two ways: a fresh record against its whole JSON text, and a changed one
 * against single keys. Both start from ResetGameData, so the expected values rest on GameData's
 * initial ones and not on stored progress.
 */
#include "game/state/game_data_state.h"

#include <gtest/gtest.h>

#include "game/state/game_data.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

class GameDataStateTest : public testing::ProgressTest {};

TEST_F(GameDataStateTest, AFreshRecordShowsItsInitialValuesUnderTheDriversKeys) {
    nlohmann::ordered_json state;
    state["frame"] = 3;  // the driver's own keys come first and stay
    AddGameDataState(*GameData::ResetGameData(), state);
    // Comparing dumped text pins the key order and the form of the numbers: lastShowedOffer is a
    // double, so it prints as -300.0, not -300.
    EXPECT_EQ(state.dump(),
              "{\"frame\":3,\"money\":200,\"currentBuildingName\":\"\",\"currentDistrictNum\":1,"
              "\"cleanHouses\":[],\"openedDistricts\":[\"1\"],\"profitSoldHouses\":{},"
              "\"gameRated\":0,\"termsOfUseAccepted\":false,\"lastShowedOffer\":-300.0,"
              "\"settings\":{\"vibrate\":true,\"audio\":true,\"adDisabled\":false,"
              "\"leftHanded\":false,\"colorSafeBar\":false,\"reducedMotion\":false,"
              "\"largerText\":false,\"haptics\":\"normal\"}}");
}

TEST_F(GameDataStateTest, ChangesShowAsTheyAre) {
    auto data = GameData::ResetGameData();
    // A plain field, written without a save; the snapshot reads memory, so it shows at once.
    data->currentBuildingName = "2_1";
    data->OpenDistrict(2);
    data->AddProfitToList("2_1", -15);
    data->SetSoldBuilding("2_1");
    data->SetGameSettings(false, true);
    nlohmann::ordered_json state;
    AddGameDataState(*data, state);
    EXPECT_EQ(state["cleanHouses"], nlohmann::ordered_json::array({"2_1"}));
    // "1" is the constructor's, and OpenDistrict appends after it.
    EXPECT_EQ(state["openedDistricts"], nlohmann::ordered_json::array({"1", "2"}));
    EXPECT_EQ(state["profitSoldHouses"]["2_1"], -15);
    EXPECT_EQ(state["currentBuildingName"], "2_1");
    EXPECT_EQ(state["settings"]["vibrate"], false);
}

}  // namespace
}  // namespace game
