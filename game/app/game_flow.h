#pragma once

#include <string>

namespace game {

class GameData;

// The game flow as the screens, the sound and the adverts reach it (Services::gameFlow()): the
// player's progress record it owns, whether the player's controls are on, and the steps a screen
// takes on it. The game flow controller implements it; the rooms below it include only this.
class GameFlow {
public:
    virtual ~GameFlow() = default;
    virtual GameData& gameData() const = 0;
    // The last value raised on the hub's OnControllsTurnEvent.
    virtual bool IsControlsActive() const = 0;
    // Names the building "{level}_{buildingIndex}" in the record and builds it.
    virtual void ConstructBuilding(int level, int buildingIndex) = 0;
    // Asks for the building's template, so that its parts are made ahead of ConstructBuilding.
    virtual void PrepareBuilding(int level, int buildingIndex) = 0;
    // The sale's booking: the money, then the building's profit.
    virtual void ChangeMoney(int v) = 0;
    virtual void AddProfitToList(const std::string& builingsNum, int profit) = 0;
};

}  // namespace game
