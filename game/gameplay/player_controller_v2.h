#pragma once

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "game/gameplay/nozzle_controller.h"

namespace game {

// The spray nozzle the player drags: it moves up and down along the building and sideways
// within [xMin, xMax] by the drag speed, tilts down towards the aim target once it rises above
// the building's top mark, and switches the foam and water jets as the building is cleaned.
// playerSpeed is in scene units per second at full drag, on each axis; the aim target moves with
// the nozzle's height.
//
// Local positions are relative to the nozzle's parent (the rig); `playerVerticalAnchor` is the
// pivot whose position and forward axis the tilt is measured from.
class PlayerControllerV2 : public NozzleController {
public:
    // How far above the bottom mark the nozzle stays (maxHeightDelta: above the top mark).
    float minHeightDelta = 1;
    engine::Ref<engine::Transform> playerVerticalAnchor;

    // Moves and turns the nozzle for this frame from relativeDragVector. Does nothing while a
    // scene reference it needs (marks, aim target, anchor) is missing.
    void SetSprayPosition() override;

protected:
    void Update() override;
};

}  // namespace game
