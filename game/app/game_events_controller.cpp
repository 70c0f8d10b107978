/*
 * Passes each notification straight on to its event's subscribers, with the argument it was given.
 * The two completion calls also write a log line before raising their event, and foam completion
 * first turns the controls on through TurnControls, so that event is raised as well.
 */
#include "game/app/game_events_controller.h"

#include "game/app/debug.h"

namespace game {

void GameEventsController::OnFoamComplete() {
    TurnControls(true);
    Debug::Log("Foam Complete", false);
    OnFoamCompleteEvent.Invoke();
}

void GameEventsController::OnClearComplete() {
    Debug::Log("Clear Complete", false);
    OnClearCompleteEvent.Invoke();
}

void GameEventsController::NewBuildingAppear(engine::GameObject* building) {
    OnNewBuildingAppearEvent.Invoke(building);
}

void GameEventsController::TurnControls(bool v) {
    OnControllsTurnEvent.Invoke(v);
}

void GameEventsController::BuildingSold(const std::string& currentBuildingName) {
    OnBuildingSoldEvent.Invoke(currentBuildingName);
}

void GameEventsController::GameDataChanged() {
    OnGameDataChangedEvent.Invoke();
}

void GameEventsController::ApplicationFocus(bool hasFocus) {
    OnGetApplicationFocus.Invoke(hasFocus);
}

}  // namespace game
