#include "game/gameplay/game_controller.h"

#include "game/app/debug.h"
#include "game/app/main.h"

namespace game {

GameController::GameController() : gameData_(GameData::LoadGameData()) {
    if (!Main::instance()) {
        Debug::LogError("GameController made without a live root: it cannot subscribe to the hub");
        return;
    }
    // The root owns this controller and hosts the wait, so `this` outlives it.
    Main::WaitUntil([this] { SubscribeEvents(); },
                    [] { return Main::gameEventsController() != nullptr; });
}

void GameController::SubscribeEvents() {
    GameEventsController* hub = Main::gameEventsController();
    hub->OnControllsTurnEvent.AddListener({this, &GameController::OnControllsTurn});
}

}  // namespace game
