#pragma once

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace game {

class BuildingControl;

// The spray nozzle the player drags: it moves up and down along the building and sideways
// within [xMin, xMax] by the drag speed, tilts down towards the aim target once it rises above
// the building's top mark, and switches the foam and water jets as the building is cleaned.
//
// Jets by hub event:  new building -> foam on, water off;  foam complete -> foam off, water on;
//                     clear complete -> water off (foam stays off).
//
// Local positions are relative to the nozzle's parent (the rig); `playerVerticalAnchor` is the
// pivot whose position and forward axis the tilt is measured from. Subscribes to the hub as soon
// as the root has one, and leaves it when destroyed.
class PlayerControllerV2 : public engine::Behaviour {
public:
    // A prop of the scene; this component never reads or moves it.
    engine::Ref<engine::Transform> compressor;
    engine::Ref<engine::Transform> FoamDispenser;
    engine::Ref<engine::Transform> WaterDispenser;
    // Scene units per second at full drag, on each axis.
    float playerSpeed = 2;
    // Bounds of the nozzle's local x.
    float xMin = 0;
    float xMax = 0;
    // Drag velocity in screen fractions per second; zero when the last check found no drag.
    glm::vec2 relativeDragVector{0};
    // Pointer at the last check, as (x / screen width, y / screen height).
    glm::vec2 lastMousePosition{0};
    // Drag speed, in screen fractions per second, that must be exceeded to move.
    float mouseMoveThreshold = 0.5f;
    // How far above the top mark the nozzle may rise, and how far above the bottom mark it stays.
    float maxHeightDelta = 3;
    float minHeightDelta = 1;
    // The current building's marks; empty before the first building and once it is destroyed.
    engine::Ref<BuildingControl> targetClamp;
    // The last value raised on the hub's controls event.
    bool controlsAvailable = true;
    engine::Ref<engine::Transform> playerVerticalAnchor;

    // The scene's aim target, moved with the nozzle's height; nullptr when the scene has none.
    engine::Transform* target() const;

    void RegisterNewBuilding(engine::GameObject* building);
    void SubscribeEvents();
    void NewBuilding(engine::GameObject* building);
    void FoamComplete();
    void ClearComplete();
    // Samples the pointer into relativeDragVector and lastMousePosition; true when it moves
    // faster than mouseMoveThreshold.
    bool IsDrag();
    // Moves and turns the nozzle for this frame from relativeDragVector. Does nothing while a
    // scene reference it needs (marks, aim target, anchor) is missing.
    virtual void SetSprayPosition();

protected:
    // Asks the root for the deferred hub subscription.
    void Awake() override;
    void Update() override;

private:
    void OnControllsTurn(bool v) { controlsAvailable = v; }
    static glm::vec2 NormalisedPointer();
    static void SetActive(engine::Transform* jet, bool value);

    // The hub lives on with the root across scene loads; these go with the nozzle.
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
