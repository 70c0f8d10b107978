/*
 * Hub events choose the running jet, the building that bounds the nozzle and whether input counts.
 * Per-frame sampling then turns a finger drag or held keys into relativeDragVector, and both input
 * paths end in the subclass's SetSprayPosition, so the vector is written before that call. The
 * drag path also relies on lastMousePosition, which a press must seed before the first speed
 * check.
 */
#include "game/gameplay/nozzle_controller.h"

#include <glm/geometric.hpp>

#include "game/app/game_events_controller.h"
#include "game/app/scene_root_container.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"

namespace game {

engine::Transform* NozzleController::target() const {
    SceneRootContainer* anchors = SceneRootContainer::Instance();
    return anchors ? anchors->objectPositions().targetTransform.get() : nullptr;
}

void NozzleController::Awake() {
    Services::SubscribeWhenHubReady(this, [this](GameEventsController&) { SubscribeEvents(); });
}

// Uses the hub without a null check, so it may run only once the root has one, which the deferred
// callback in Awake ensures.
void NozzleController::SubscribeEvents() {
    GameEventsController* hub = Services::hub();
    subscriptions_.push_back(
        hub->OnFoamCompleteEvent.Subscribe({this, &NozzleController::FoamComplete}));
    subscriptions_.push_back(
        hub->OnClearCompleteEvent.Subscribe({this, &NozzleController::ClearComplete}));
    subscriptions_.push_back(
        hub->OnNewBuildingAppearEvent.Subscribe({this, &NozzleController::NewBuilding}));
    subscriptions_.push_back(
        hub->OnControllsTurnEvent.Subscribe({this, &NozzleController::OnControllsTurn}));
}

void NozzleController::RegisterNewBuilding(engine::GameObject* building) {
    // A null building, or one with no BuildingControl on it or below it, leaves the clamp empty.
    targetClamp = building ? building->GetComponentInChildren<BuildingControl>() : nullptr;
}

void NozzleController::NewBuilding(engine::GameObject* building) {
    SetActive(FoamDispenser, true);
    SetActive(WaterDispenser, false);
    // A virtual call: a subclass that overrides it also refreshes its own bounds here.
    RegisterNewBuilding(building);
}

void NozzleController::FoamComplete() {
    SetActive(FoamDispenser, false);
    SetActive(WaterDispenser, true);
}

void NozzleController::ClearComplete() {
    SetActive(WaterDispenser, false);
}

void NozzleController::SetActive(engine::Transform* jet, bool value) {
    if (jet) {
        jet->gameObject()->SetActive(value);
    }
}

glm::vec2 NozzleController::NormalisedPointer() {
    const glm::vec3 pointer = engine::Input::mousePosition();
    return {pointer.x / static_cast<float>(engine::Screen::width()),
            pointer.y / static_cast<float>(engine::Screen::height())};
}

void NozzleController::FollowDrag() {
    if (engine::Input::GetMouseButtonDown(0) && controlsAvailable) {
        lastMousePosition = NormalisedPointer();
    }
    // IsDrag stands last because it has side effects: with the controls off or no button held, the
    // stored pointer and the drag vector stay as they were.
    if (engine::Input::GetMouseButton(0) && controlsAvailable && IsDrag()) {
        SetSprayPosition();
    }
}

void NozzleController::FollowKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (!controlsAvailable || Input::GetMouseButton(0)) {
        return;
    }
    auto held = [](KeyCode arrow, KeyCode letter) {
        return Input::GetKey(arrow) || Input::GetKey(letter) ? 1.0f : 0.0f;
    };
    // Opposite keys cancel to 0, while right and up together give (1, 1), a longer vector than one
    // key gives.
    const glm::vec2 steer{
        held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A),
        held(KeyCode::UpArrow, KeyCode::W) - held(KeyCode::DownArrow, KeyCode::S)};
    if (steer == glm::vec2(0)) {
        return;
    }
    // Skips IsDrag and its threshold: one key gives a speed of 0.5, which would not exceed the
    // default threshold of 0.5.
    relativeDragVector = steer * kKeyDrag;
    SetSprayPosition();
}

bool NozzleController::IsDrag() {
    const glm::vec2 current = NormalisedPointer();
    relativeDragVector = (current - lastMousePosition) / engine::Time::deltaTime();
    // Stored even when the move is too slow, so slow movement never adds up over several frames
    // into a drag.
    lastMousePosition = current;
    if (glm::length(relativeDragVector) > mouseMoveThreshold) {
        return true;
    }
    relativeDragVector = glm::vec2(0);
    return false;
}

}  // namespace game
