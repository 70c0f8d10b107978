/*
 * Turns the frame's drag into the spray nozzle's position and tilt. Input is handled only while a
 * building's clamp is held. SetSprayPosition() depends on its order: height on the centre line,
 * then aim target and tilt angle, and only then the sideways offset.
 */
#include "game/gameplay/player_controller_v2.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/gameplay/building_control.h"

namespace game {

void PlayerControllerV2::Update() {
    if (!targetClamp) {
        return;
    }
    FollowDrag();
    FollowKeys();
}

void PlayerControllerV2::SetSprayPosition() {
    engine::Transform* aim = target();
    engine::Transform* top = targetClamp ? targetClamp->targetUp.get() : nullptr;
    engine::Transform* bottom = targetClamp ? targetClamp->targetDown.get() : nullptr;
    if (!aim || !top || !bottom || !playerVerticalAnchor) {
        return;
    }
    engine::Transform* nozzle = transform();
    const float step = playerSpeed * engine::Time::deltaTime();
    const float dx = std::clamp(relativeDragVector.x, -1.0f, 1.0f);
    const float dy = std::clamp(relativeDragVector.y, -1.0f, 1.0f);
    const glm::vec3 start = nozzle->localPosition();

    // Up and down on the centre line first: the tilt is measured from there, not from the side.
    nozzle->SetLocalPosition(glm::vec3(0, start.y, 0) + engine::kVectorUp * dy * step);
    const float topY = top->position().y;
    const float bottomY = bottom->position().y;
    glm::vec3 world = nozzle->position();
    world.y = std::clamp(world.y, bottomY + minHeightDelta, topY + maxHeightDelta);
    nozzle->SetPosition(world);

    // Between the marks the aim is level with the nozzle; above the top mark it stays at the mark,
    // so the angle grows with height.
    aim->SetPosition({0, std::clamp(world.y, bottomY, topY), 0});
    const float angle =
        engine::Angle(aim->position() - nozzle->position(), playerVerticalAnchor->forward());

    // Read again because the clamp may have changed y; x and z come from `start`, as centring
    // zeroed both.
    glm::vec3 local = nozzle->localPosition();
    local.x = std::clamp(start.x + dx * step, xMin, xMax);
    local.z = start.z;
    nozzle->SetLocalPosition(local);

    const glm::vec3 towardsAnchor = playerVerticalAnchor->position() - nozzle->position();
    // The -90 turn swings the nozzle's forward from the anchor onto the anchor's own forward; the
    // last turn adds the tilt.
    nozzle->SetRotation(engine::LookRotation(towardsAnchor, playerVerticalAnchor->forward()) *
                        engine::AngleAxis(-90, engine::kVectorRight) *
                        engine::AngleAxis(angle, engine::kVectorRight));
}

}  // namespace game
