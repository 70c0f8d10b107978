#pragma once

#include <glm/vec3.hpp>

#include "engine/engine.h"

namespace game {

// Reads the primary pointer each frame: whether a press is on, which way it has gone from where
// it began, and where the pointer is across the screen. The platform rotator reads
// xRelativePosition; the nozzle does not use this.
class TouchController : public engine::Behaviour {
public:
    // Direction of the current drag: from the press's start to the pointer, unit length (zero
    // for no movement). A moving first touch sets the raw, unnormalised offset first.
    glm::vec3 direction{0};
    // Screen position, in pixels, where the current press began.
    glm::vec3 startPos{0};
    // Pointer x relative to the screen centre, in screen widths: -0.5 at the left edge, +0.5 at
    // the right. 0 while no button is held or while the pointer is over the UI.
    float xRelativePosition = 0;
    // From the frame the primary button goes down until the frame it comes up.
    bool isDraging = false;

    void Reset();

protected:
    void Update() override;

private:
    void ReadFirstTouch();
};

}  // namespace game
