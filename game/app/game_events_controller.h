#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

// The game's notification board. The part that detects a moment calls a raise operation; every
// part that cares has added a callback to the event. Each raise calls the subscribers in order
// of adding, from a copy of the list taken when it begins. Nothing here saves or checks state.
class GameEventsController {
public:
    engine::OwnedEvent<GameEventsController> OnFoamCompleteEvent;
    engine::OwnedEvent<GameEventsController> OnClearCompleteEvent;
    engine::OwnedEvent<GameEventsController, engine::GameObject*> OnNewBuildingAppearEvent;
    engine::OwnedEvent<GameEventsController, bool> OnControllsTurnEvent;
    engine::OwnedEvent<GameEventsController, std::string> OnBuildingSoldEvent;
    engine::OwnedEvent<GameEventsController> OnGameDataChangedEvent;
    engine::OwnedEvent<GameEventsController, bool> OnGetApplicationFocus;

    // Controls on first, so that their subscribers see true before any foam subscriber runs.
    void OnFoamComplete();
    // Leaves the controls alone.
    void OnClearComplete();
    void NewBuildingAppear(engine::GameObject* building);
    void TurnControls(bool v);
    void BuildingSold(const std::string& currentBuildingName);
    void GameDataChanged();
    void ApplicationFocus(bool hasFocus);
};

}  // namespace game
