#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/engine.h"

namespace game {

class BuildingControl;

// The chasing nozzle: while the player drags, the nozzle glides towards the pointer's world point
// (taken `dispenserFromCameraOffset` in front of the main camera) instead of moving by the drag
// speed, and every frame, controls on or off, it turns to face the aim target. The jets switch
// on the hub's events exactly as for the dragged nozzle:
//
//   new building -> foam on, water off;  foam complete -> foam off, water on;
//   clear complete -> water off (foam stays off).
//
// Local positions are relative to the nozzle's parent (the rig). The height bounds yMin and yMax
// are set for each building; yMax comes from the top mark's world height but bounds the local
// height, so it sits higher than the mark by the rig's own height. Subscribes to the hub as soon
// as the root has one, and leaves it when destroyed.
class PlayerController : public engine::Behaviour {
public:
    // The pointer's last world point.
    glm::vec3 cursorPosition{0};
    // A prop of the scene; this component never reads or moves it.
    engine::Ref<engine::Transform> compressor;
    engine::Ref<engine::Transform> FoamDispenser;
    engine::Ref<engine::Transform> WaterDispenser;
    // How fast the nozzle follows: it covers frame time x playerSpeed x 10 of the way each frame.
    float playerSpeed = 2;
    // Bounds of the nozzle's local x.
    float xMin = 0;
    float xMax = 0;
    // Bounds of the nozzle's local y; both 0 until a building is registered.
    float yMax = 0;
    float yMin = 0;
    // The last value raised on the hub's controls event.
    bool controlsAvailable = true;
    // Drag velocity in screen fractions per second; zero when the last check found no drag.
    glm::vec2 relativeDragVector{0};
    // Pointer at the last check, as (x / screen width, y / screen height).
    glm::vec2 lastMousePosition{0};
    // Drag speed, in screen fractions per second, that must be exceeded to move at all.
    float mouseMoveThreshold = 0.5f;
    // Added to the top mark's world height to give yMax.
    float maxHeightDelta = 3;
    // The current building's marks; empty before the first building and once it is destroyed.
    engine::Ref<BuildingControl> targetClamp;
    // How far the point that sets the nozzle's heading is pushed along the camera's level forward
    // direction: the larger, the more the nozzle faces ahead rather than at the building's axis.
    float offsetToZ = 0;
    // World units in front of the camera at which the pointer's world point is taken.
    float dispenserFromCameraOffset = 0;

    // The scene's aim target, moved to the nozzle's height; nullptr when the scene has none.
    engine::Transform* target() const;

    void RegisterNewBuilding(engine::GameObject* building);
    void SubscribeEvents();
    void NewBuilding(engine::GameObject* building);
    void FoamComplete();
    void ClearComplete();
    // Samples the pointer into relativeDragVector and lastMousePosition; true when it moves
    // faster than mouseMoveThreshold.
    bool IsDrag();
    // Glides the nozzle a step towards the pointer's world point, within its bounds. Does nothing
    // without a main camera.
    virtual void SetSprayPosition();
    // Turns the nozzle to the aim target (its heading from the pushed point) and brings the aim
    // target to the nozzle's height within the building's marks. Does nothing before a building.
    void LookAtTarget();
    // A drag handler nothing calls; a scene may bind it to a UI event. Puts the nozzle 15 units
    // along its forward axis from the pointer's point on the camera and logs that point.
    void OnMouseDragOld();
    void OnMouseDownOld() {}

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
