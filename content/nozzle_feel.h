#pragma once

#include <glm/vec2.hpp>

#include "game/gameplay/player_controller_v2.h"

namespace content {

// The scene's spray controller: the nozzle keeps up with the thumb. Each frame it measures how
// many world units the whole screen spans at the nozzle's depth (through the main camera), and
// scales each axis of the drag by it, so that the nozzle moves as far on the screen as the
// finger, on both axes, up to `keepUp` screen widths a second (the controller's cap on its
// speed, playerSpeed, is set to that). The low threshold lets a slow, careful drag still move it.
class ThumbNozzle : public game::PlayerControllerV2 {
public:
    // Share of the finger's on-screen travel the nozzle makes (1 = exactly under the finger).
    float follow = 1.0f;
    // The fastest drag, in screen widths a second, that the nozzle still keeps up with.
    float keepUp = 2.5f;

    ThumbNozzle();

    // World units the screen's width and height span at the nozzle's depth, as last measured.
    glm::vec2 screenSpan() const { return screenSpan_; }
    // The drag, in screen fractions per second on each axis, that moves the nozzle at `speed`
    // world units per second (what the autoplay bot asks for).
    glm::vec2 DragForWorldSpeed(glm::vec2 speed) const;

    void SetSprayPosition() override;

protected:
    void Update() override;

private:
    void Measure();

    glm::vec2 screenSpan_{5.2f, 11.0f};
};

}  // namespace content
