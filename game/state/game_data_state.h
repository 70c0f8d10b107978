#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameData;

// Adds the record's keys to the script driver's `state` snapshot, in this order: money,
// currentBuildingName, currentDistrictNum, cleanHouses, openedDistricts, profitSoldHouses,
// gameRated, termsOfUseAccepted, lastShowedOffer, settings {vibrate, audio, adDisabled}.
void AddGameDataState(const GameData& gameData, nlohmann::ordered_json& state);

}  // namespace game
