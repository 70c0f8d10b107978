#pragma once

#include "engine/core/component.h"

namespace game {

// Ticks the vibration on every frame a finger is held down while the controls are on.
class TouchVibroController : public engine::Behaviour {
public:
    bool controlsAvailable = true;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
