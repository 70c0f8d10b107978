#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameData;

// Adds the record's keys to the script driver's `state` snapshot, in this order: money,
// currentBuildingName, currentDistrictNum, cleanHouses, openedDistricts, profitSoldHouses,
// gameRated, termsOfUseAccepted, lastShowedOffer, settings {vibrate, audio, adDisabled,
// leftHanded, colorSafeBar, reducedMotion, largerText, haptics ("off", "light", "normal")}.
void AddGameDataState(const GameData& gameData, nlohmann::ordered_json& state);

// The name of a haptics choice (GameSettings::hapticsLevel): "off", "light" or "normal".
const char* HapticsName(int level);

}  // namespace game
