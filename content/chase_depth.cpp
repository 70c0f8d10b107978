/*
 * Measures how far a point on the rig lies along the main camera's view direction and passes that
 * depth to the player controller.
 */
#include "content/chase_depth.h"

#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "game/gameplay/building_control.h"
#include "game/gameplay/player_controller.h"

namespace content {

void ChaseDepth::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!controller || !rig || !camera) {
        return;
    }
    glm::vec3 point = rig->position();
    const game::BuildingControl* marks = controller->targetClamp.get();
    // Unless both marks exist, the rig's own height stays in use.
    if (marks && marks->targetUp && marks->targetDown) {
        point.y = 0.5f * (marks->targetUp->position().y + marks->targetDown->position().y);
    }
    // Sideways movement across the view leaves this depth unchanged.
    controller->dispenserFromCameraOffset =
        glm::dot(point - camera->transform()->position(), camera->transform()->forward());
}

}  // namespace content
