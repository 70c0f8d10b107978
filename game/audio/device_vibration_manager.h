#pragma once

#include "engine/core/component.h"

namespace game {

class GameData;

// Every vibration of the game goes through here. Nothing vibrates before the first manager has
// been made, nor while the player's vibration setting is off (the haptics' switch, which
// follows the setting as it changes).
class DeviceVibrationManager : public engine::Behaviour {
public:
    // Set once the first manager is made; never cleared in a run (tests reset it).
    static bool present;
    static GameData* gameData();

    // The strong double pulse of a building foamed or clean.
    static void TriggerSuccess();
    // One short tick (spray hits, a finger held down).
    static void Vibrate();

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace game
