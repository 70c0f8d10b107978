/*
 * Copies the record into the driver's JSON snapshot, reading the private collections through
 * friendship and the rest through public members. ordered_json keeps keys in insertion order, so
 * the order of the assignments is the order of the output, and keys already in the snapshot stay
 * in front.
 */
#include "game/state/game_data_state.h"

#include "game/state/game_data.h"

namespace game {

const char* HapticsName(int level) {
    switch (level) {
        case GameSettings::kHapticsOff:
            return "off";
        case GameSettings::kHapticsLight:
            return "light";
        // Levels other than off and light all read as "normal".
        default:
            return "normal";
    }
}

void AddGameDataState(const GameData& gameData, nlohmann::ordered_json& state) {
    state["money"] = gameData.money();
    state["currentBuildingName"] = gameData.currentBuildingName;
    state["currentDistrictNum"] = gameData.currentDistrictNum;
    state["cleanHouses"] = gameData.cleanHouses;
    state["openedDistricts"] = gameData.openedDistricts;
    // Made an object explicitly: with no profits, a default value would print as null, not {}.
    nlohmann::ordered_json profits = nlohmann::ordered_json::object();
    for (const auto& [name, profit] : gameData.profitSoldHouses) {
        profits[name] = profit;
    }
    state["profitSoldHouses"] = std::move(profits);
    state["gameRated"] = gameData.gameRated();
    state["termsOfUseAccepted"] = gameData.termsOfUseAccepted;
    state["lastShowedOffer"] = gameData.lastShowedOffer();
    // Falls back to the defaults when the settings object is missing, so no null test is needed.
    const GameSettings settings = gameData.currentSettings();
    state["settings"] = {
        {"vibrate", settings.vibrate},           {"audio", settings.audio},
        {"adDisabled", settings.adDisabled},     {"leftHanded", settings.leftHanded},
        {"colorSafeBar", settings.colorSafeBar}, {"reducedMotion", settings.reducedMotion},
        {"largerText", settings.largerText},     {"haptics", HapticsName(settings.hapticsLevel())},
    };
}

}  // namespace game
