/*
 * Sets the state to Dirty before adding the state changer, which therefore finds it already set.
 */
#include "game/gameplay/building_model.h"

#include "game/gameplay/building_clear_state_changer.h"

namespace game {

void BuildingModel::Start() {
    buildingCleaningState = BuildingCleaningState::Dirty;
    gameObject()->AddComponent<BuildingClearStateChanger>();
}

}  // namespace game
