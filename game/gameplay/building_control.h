#pragma once

#include "engine/engine.h"

namespace game {

// A building's own settings, set in its template: the cleaning threshold, the height marks that
// bound the nozzle, and the two dirt effects, which it ends when the building is foamed and
// when it is clean.
class BuildingControl : public engine::Behaviour {
public:
    // Top of the building: its world height bounds the nozzle from above.
    engine::Ref<engine::Transform> targetUp;
    // Bottom of the building: its world height bounds the nozzle from below.
    engine::Ref<engine::Transform> targetDown;
    // Emitters shown while the building is dirty.
    engine::Ref<engine::Transform> FireEmitter;
    // The second dirt effect, with the looping audio source that goes with it.
    engine::Ref<engine::Transform> SmokeEmitter;
    // Cleaning threshold, in percent of the mask: a phase ends when the painted share exceeds it.
    float ptintPercent = 75;

    void FoamComplete();
    void ClearComplete();

protected:
    void Start() override;

private:
    // The hub outlives the building: these go with it.
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
