#pragma once

#include <memory>

#include "engine/engine.h"
#include "game/state/game_data.h"

namespace game {

// Strings one building's life together and owns the player's progress record, which every part
// reaches as Main::instance()->components->gameController->gameData(). A plain object made by
// the root's initializer, before the event hub exists; it lives as long as the root.
class GameController {
public:
    // Loads the record (or starts a fresh one) and asks the root to subscribe this controller to
    // the hub in the first frame step in which the hub is there. Must be made while the root is
    // live (inside its initializer); without one it logs an error and never subscribes.
    GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    GameData& gameData() const { return *gameData_; }
    bool IsControlsActive() const { return isControlsActive; }

    void SubscribeEvents();

private:
    std::unique_ptr<GameData> gameData_;
    engine::Ref<engine::GameObject> currentBuilding;

public:
    // The last value raised on OnControllsTurnEvent; read directly by the options panel and
    // the sound enabler.
    bool isControlsActive = false;

private:
    void OnControllsTurn(bool v) { isControlsActive = v; }
};

}  // namespace game
