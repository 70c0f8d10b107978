#pragma once

#include "engine/engine.h"

namespace game {
class PlayerController;
}  // namespace game

namespace content {

// Keeps the chasing nozzle's pointer plane on the rig: every frame it sets the controller's
// dispenserFromCameraOffset to the main camera's depth of the point on the rig's centre line at
// the middle of the current building's height, so that the pointer stands for the place on the
// rig it covers on the screen while the camera glides to frame each building.
class ChaseDepth : public engine::Behaviour {
public:
    engine::Ref<game::PlayerController> controller;
    engine::Ref<engine::Transform> rig;

protected:
    void Update() override;
};

}  // namespace content
