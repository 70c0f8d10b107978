#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace game {

class BuildingControl;

// What every nozzle controller shares: the jets switched on the hub's events, the controls flag,
// the drag sampling, and the building whose marks bound the nozzle.
//
//   new building -> foam on, water off;  foam complete -> foam off, water on;
//   clear complete -> water off (foam stays off).
//
// Subscribes to the hub as soon as the root has one, and leaves it when destroyed. A controller
// says how the nozzle moves in SetSprayPosition and calls FollowDrag from its Update.
class NozzleController : public engine::Behaviour {
public:
    // A prop of the scene; this component never reads or moves it.
    engine::Ref<engine::Transform> compressor;
    engine::Ref<engine::Transform> FoamDispenser;
    engine::Ref<engine::Transform> WaterDispenser;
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
    // How far above the top mark the nozzle may rise.
    float maxHeightDelta = 3;
    // The current building's marks; empty before the first building and once it is destroyed.
    engine::Ref<BuildingControl> targetClamp;
    // The last value raised on the hub's controls event.
    bool controlsAvailable = true;

    // The scene's aim target; nullptr when the scene has none.
    engine::Transform* target() const;

    virtual void RegisterNewBuilding(engine::GameObject* building);
    void SubscribeEvents();
    void NewBuilding(engine::GameObject* building);
    void FoamComplete();
    void ClearComplete();
    // Samples the pointer into relativeDragVector and lastMousePosition; true when it moves
    // faster than mouseMoveThreshold.
    bool IsDrag();
    // Moves the nozzle for this frame's drag.
    virtual void SetSprayPosition() = 0;

protected:
    // Asks the root for the deferred hub subscription.
    void Awake() override;
    // A press starts from where the finger is, so its first frame never moves the nozzle; a drag
    // with the controls on moves it.
    void FollowDrag();
    // The keyboard's steering, with the controls on and no finger down: the arrow keys or W, A,
    // S and D move the nozzle as a steady drag of kKeyDrag screens a second would (the jets spray
    // by themselves, as they do under a finger).
    void FollowKeys();
    static constexpr float kKeyDrag = 0.5f;

private:
    void OnControllsTurn(bool v) { controlsAvailable = v; }
    static glm::vec2 NormalisedPointer();
    static void SetActive(engine::Transform* jet, bool value);

    // The hub lives on with the root across scene loads; these go with the nozzle.
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
