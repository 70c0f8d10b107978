#pragma once

namespace game {

class GameData;

// The player's sound and vibration switches, read anew on every call from the live record
// (Main::instance()->components->gameController->gameData()). With no record (no root, no
// controller yet) neither counts as on: nothing sounds or vibrates on a guess.
struct AudioSetting {
    static GameData* gameData();
    static bool IsOn();
    static bool IsVibrationOn();
};

}  // namespace game
