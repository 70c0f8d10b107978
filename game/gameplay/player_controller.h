#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "game/gameplay/nozzle_controller.h"

namespace game {

// The chasing nozzle: while the player drags, the nozzle glides towards the pointer's world point
// (taken `dispenserFromCameraOffset` in front of the main camera) instead of moving by the drag
// speed, and every frame, controls on or off, it turns to face the aim target. The jets switch
// on the hub's events exactly as for the dragged nozzle.
//
// Local positions are relative to the nozzle's parent (the rig). The height bounds yMin and yMax
// are set for each building; yMax comes from the top mark's world height but bounds the local
// height, so it sits higher than the mark by the rig's own height (maxHeightDelta is added to
// the mark's world height). playerSpeed sets how fast the nozzle follows: it covers frame time x
// playerSpeed x 10 of the way each frame.
class PlayerController : public NozzleController {
public:
    // The pointer's last world point.
    glm::vec3 cursorPosition{0};
    // Bounds of the nozzle's local y; both 0 until a building is registered.
    float yMax = 0;
    float yMin = 0;
    // How far the point that sets the nozzle's heading is pushed along the camera's level forward
    // direction: the larger, the more the nozzle faces ahead rather than at the building's axis.
    float offsetToZ = 0;
    // World units in front of the camera at which the pointer's world point is taken.
    float dispenserFromCameraOffset = 0;

    // Takes the building's marks and sets the height bounds from them.
    void RegisterNewBuilding(engine::GameObject* building) override;
    // Glides the nozzle a step towards the pointer's world point, within its bounds. Does nothing
    // without a main camera.
    void SetSprayPosition() override;
    // Turns the nozzle to the aim target (its heading from the pushed point) and brings the aim
    // target to the nozzle's height within the building's marks. Does nothing before a building.
    void LookAtTarget();
    // A drag handler nothing calls; a scene may bind it to a UI event. Puts the nozzle 15 units
    // along its forward axis from the pointer's point on the camera and logs that point.
    void OnMouseDragOld();
    void OnMouseDownOld() {}

protected:
    void Update() override;
};

}  // namespace game
