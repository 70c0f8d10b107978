#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace game {

// The building's cleaning state. It only goes forward: Dirty, then Foam, then Clear.
class BuildingModel : public engine::Behaviour {
public:
    enum class BuildingCleaningState : int32_t { Dirty = 0, Foam = 1, Clear = 2 };

    // Written by the cleaning state machine, read by the progress bar.
    BuildingCleaningState buildingCleaningState = BuildingCleaningState::Dirty;

protected:
    // Starts the building dirty and gives it its cleaning state machine.
    void Start() override;
    // After-frame work of the model: none.
    void LateUpdate() override {}
};

}  // namespace game
