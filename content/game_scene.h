#pragma once

namespace content {

// How the player steers: by dragging the nozzle (the default) or by having it chase the pointer;
// with `rotate` holding left or right of the screen's centre also turns the building's platform.
// Set before the game scene is built (the command line's --controls and --rotate).
struct ControlOptions {
    enum class Nozzle { Drag, Chase };
    Nozzle nozzle = Nozzle::Drag;
    bool rotate = false;
};
void SetControlOptions(const ControlOptions& options);
const ControlOptions& GetControlOptions();

// Scene 1: the application root first (Main with its Initializer), then the message list, the
// scene anchors (building root, canvas root, aim target) and everything the game shows.
void BuildGameScene();

}  // namespace content
