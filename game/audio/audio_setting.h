#pragma once

#include "game/state/game_progress_saver.h"

namespace game {

class GameData;

// Where the player's settings go: handed on once when a record is followed and again on each
// change of it, to the engine's audio system (whose switch silences every source at once), to
// the haptics (which then play nothing, or play lighter) and to the accessibility options in
// force (game/app/accessibility.h). Nothing reads the record per
// frame. Until a record is followed both are what a fresh record holds: on.
struct AudioSetting {
    // The live record (Services::gameData()), or nullptr
    // with no root or controller yet.
    static GameData* gameData();

    // Hands `data`'s settings on now and after each of its SetGameSettings.
    static void Follow(GameData& data);
    static void Apply(const GameSettings& settings);

    // What was handed on last to the current engine's sound switch. A component asks its own
    // engine's AudioSystem instead, and subscribes there to hear the switch move.
    static bool IsOn();
};

}  // namespace game
