#pragma once

#include "engine/engine.h"

namespace game {

class TouchController;

// Turns its object (the building platform) about its own up axis while the pointer is held left
// or right of the screen's centre: held right, the side facing the camera comes round to the
// right (anticlockwise seen from above), held left the other way. The speed grows
// linearly from minplatformSpeed just off the centre to maxplatformSpeed at the screen's edge;
// within 1 % of the screen's width of the centre, over the UI (the pointer reader reports 0
// there) and while the controls are off it does not turn.
//
// Reads the scene's TouchController, found when created, and subscribes to the hub at once, so
// the root's hub must exist by then; a scene without either is logged with this object's name.
class PlatformRotator : public engine::Behaviour {
public:
    // Degrees per second just off the centre and at the screen's edge.
    float minplatformSpeed = 50;
    float maxplatformSpeed = 80;
    // The last value raised on the hub's controls event.
    bool controlsAvailable = true;
    engine::Ref<TouchController> touchController;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnControllsTurn(bool v) { controlsAvailable = v; }

    engine::Subscription controls_;  // the hub outlives the platform
};

}  // namespace game
