/*
 * Each frame turns the nozzle first and moves it second, so the aim is worked out from the
 * position the previous frame left. Moving blends world positions and then clamps in the parent's
 * space; aiming works in world space and writes the target's new height for the next frame's turn.
 * Registering a building supplies the marks that aiming needs and the height bounds that moving
 * obeys.
 */
#include "game/gameplay/player_controller.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "game/app/debug.h"
#include "game/gameplay/building_control.h"

namespace game {

namespace {
// The pointer's point on the camera is pushed this far along the nozzle's forward axis by the
// old drag handler.
constexpr float kOldDragReach = 15;
// The glide factor per unit of frame time and speed.
constexpr float kGlideRate = 10;
}  // namespace

void PlayerController::RegisterNewBuilding(engine::GameObject* building) {
    // Must come first, as it sets the targetClamp read below.
    NozzleController::RegisterNewBuilding(building);
    yMin = 1;
    if (targetClamp && targetClamp->targetUp) {
        // A top mark at height 4 with the default maxHeightDelta of 3 gives 7. Without a top mark
        // yMax keeps its earlier value.
        yMax = targetClamp->targetUp->position().y + maxHeightDelta;
    }
}

void PlayerController::Update() {
    LookAtTarget();
    FollowDrag();
}

void PlayerController::SetSprayPosition() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const glm::vec3 pointer = engine::Input::mousePosition();
    cursorPosition = camera->ScreenToWorldPoint({pointer.x, pointer.y, dispenserFromCameraOffset});
    engine::Transform* nozzle = transform();
    // At playerSpeed 2 a 0.02 s frame covers 0.02 x 2 x 10 = 0.4 of the way. The cap at 1 keeps a
    // long frame from carrying the nozzle past the pointer's point.
    const float factor = std::min(1.0f, engine::Time::deltaTime() * playerSpeed * kGlideRate);
    nozzle->SetPosition(glm::mix(nozzle->position(), cursorPosition, factor));
    glm::vec3 local = nozzle->localPosition();
    local.x = std::clamp(local.x, xMin, xMax);
    // The upper bound is raised to at least yMin because std::clamp is undefined for reversed
    // bounds. With yMin 1 and yMax still 0, the height is pinned to 1.
    local.y = std::clamp(local.y, yMin, std::max(yMin, yMax));
    nozzle->SetLocalPosition(local);
}

void PlayerController::LookAtTarget() {
    engine::Transform* aim = target();
    engine::Camera* camera = engine::Camera::main();
    if (!targetClamp || !aim || !camera) {
        return;
    }
    engine::Transform* nozzle = transform();
    const glm::vec3 towardsTarget = aim->position() - nozzle->position();
    glm::vec3 ahead = camera->transform()->forward();
    ahead.y = 0;
    // A camera looking straight up or down has no level direction; normalising a zero vector would
    // give NaN, so ahead stays zero and adds no push.
    if (glm::length(ahead) > 0) {
        ahead = glm::normalize(ahead);
    }
    const glm::vec3 pushed = towardsTarget + ahead * offsetToZ;
    // The tilt from looking straight at the target, the heading from the pushed point.
    const glm::vec3 tilt =
        engine::QuaternionToEuler(engine::LookRotation(towardsTarget, engine::kVectorUp));
    // With offsetToZ at 0 both rotations are the same and the nozzle looks straight at the target.
    const glm::vec3 heading =
        engine::QuaternionToEuler(engine::LookRotation(pushed, engine::kVectorUp));
    nozzle->SetRotation(engine::EulerToQuaternion({tilt.x, heading.y, tilt.z}));

    engine::Transform* top = targetClamp->targetUp.get();
    engine::Transform* bottom = targetClamp->targetDown.get();
    if (top && bottom) {
        // With marks at 1 and 4, a nozzle at 4.5 puts the target at 4, so the nozzle tilts down
        // from above the top mark.
        const float y = std::clamp(nozzle->position().y, bottom->position().y,
                                   std::max(bottom->position().y, top->position().y));
        // Setting x and z to 0 keeps the target on the world's vertical axis, whatever its
        // position was before.
        aim->SetPosition({0, y, 0});
    }
}

void PlayerController::OnMouseDragOld() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const glm::vec3 pointer = engine::Input::mousePosition();
    engine::Transform* nozzle = transform();
    cursorPosition =
        camera->ScreenToWorldPoint({pointer.x, pointer.y, 0}) + nozzle->forward() * kOldDragReach;
    Debug::Log(fmt::format("({:.2f}, {:.2f}, {:.2f})", cursorPosition.x, cursorPosition.y,
                           cursorPosition.z));
    // Jumps straight to the point, with neither the glide nor the bounds that SetSprayPosition
    // applies.
    nozzle->SetPosition(cursorPosition);
}

}  // namespace game
