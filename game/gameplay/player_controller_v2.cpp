#include "game/gameplay/player_controller_v2.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/app/main.h"
#include "game/app/scene_root_container.h"
#include "game/gameplay/building_control.h"

namespace game {

engine::Transform* PlayerControllerV2::target() const {
    SceneRootContainer* anchors = SceneRootContainer::Instance();
    return anchors ? anchors->objectPositions().targetTransform.get() : nullptr;
}

void PlayerControllerV2::Awake() {
    if (!Main::instance()) {
        return;
    }
    // The root outlives scene loads and may outlive this nozzle: check it is still there.
    const engine::Ref<PlayerControllerV2> self(this);
    Main::WaitUntil(
        [self] {
            if (self) {
                self->SubscribeEvents();
            }
        },
        [] { return Main::gameEventsController() != nullptr; });
}

void PlayerControllerV2::SubscribeEvents() {
    GameEventsController* hub = Main::gameEventsController();
    subscriptions_.push_back(
        hub->OnFoamCompleteEvent.Subscribe({this, &PlayerControllerV2::FoamComplete}));
    subscriptions_.push_back(
        hub->OnClearCompleteEvent.Subscribe({this, &PlayerControllerV2::ClearComplete}));
    subscriptions_.push_back(
        hub->OnNewBuildingAppearEvent.Subscribe({this, &PlayerControllerV2::NewBuilding}));
    subscriptions_.push_back(
        hub->OnControllsTurnEvent.Subscribe({this, &PlayerControllerV2::OnControllsTurn}));
}

void PlayerControllerV2::RegisterNewBuilding(engine::GameObject* building) {
    targetClamp = building ? building->GetComponentInChildren<BuildingControl>() : nullptr;
}

void PlayerControllerV2::NewBuilding(engine::GameObject* building) {
    SetActive(FoamDispenser, true);
    SetActive(WaterDispenser, false);
    RegisterNewBuilding(building);
}

void PlayerControllerV2::FoamComplete() {
    SetActive(FoamDispenser, false);
    SetActive(WaterDispenser, true);
}

void PlayerControllerV2::ClearComplete() {
    SetActive(WaterDispenser, false);
}

void PlayerControllerV2::SetActive(engine::Transform* jet, bool value) {
    if (jet) {
        jet->gameObject()->SetActive(value);
    }
}

glm::vec2 PlayerControllerV2::NormalisedPointer() {
    const glm::vec3 pointer = engine::Input::mousePosition();
    return {pointer.x / static_cast<float>(engine::Screen::width()),
            pointer.y / static_cast<float>(engine::Screen::height())};
}

void PlayerControllerV2::Update() {
    if (!targetClamp) {
        return;
    }
    // The press starts from where the finger is, so its first frame never moves the nozzle.
    if (engine::Input::GetMouseButtonDown(0) && controlsAvailable) {
        lastMousePosition = NormalisedPointer();
    }
    if (engine::Input::GetMouseButton(0) && controlsAvailable && IsDrag()) {
        SetSprayPosition();
    }
}

bool PlayerControllerV2::IsDrag() {
    const glm::vec2 current = NormalisedPointer();
    relativeDragVector = (current - lastMousePosition) / engine::Time::deltaTime();
    lastMousePosition = current;
    if (glm::length(relativeDragVector) > mouseMoveThreshold) {
        return true;
    }
    relativeDragVector = glm::vec2(0);
    return false;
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

    aim->SetPosition({0, std::clamp(world.y, bottomY, topY), 0});
    const float angle =
        engine::Angle(aim->position() - nozzle->position(), playerVerticalAnchor->forward());

    glm::vec3 local = nozzle->localPosition();
    local.x = std::clamp(start.x + dx * step, xMin, xMax);
    local.z = start.z;
    nozzle->SetLocalPosition(local);

    const glm::vec3 towardsAnchor = playerVerticalAnchor->position() - nozzle->position();
    nozzle->SetRotation(engine::LookRotation(towardsAnchor, playerVerticalAnchor->forward()) *
                        engine::AngleAxis(-90, engine::kVectorRight) *
                        engine::AngleAxis(angle, engine::kVectorRight));
}

}  // namespace game
