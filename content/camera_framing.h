#pragma once

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace content {

// Keeps the building and the nozzle's reach in view on any screen, portrait or landscape: when a
// building appears the camera glides to a height and distance that fit, between the HUD at the
// top and the banner's strip at the bottom, the ground with the compressor, the building's top
// mark with the room above it that the nozzle may use, and the nozzle's sideways reach. When the
// window changes shape it frames the building anew.
class CameraFraming : public engine::Behaviour {
public:
    // The nozzle's sideways reach and its distance in front of the building's centre.
    float reachHalfWidth = 2.6f;
    float nozzleDistance = 3.6f;
    float groundHeight = -0.1f;  // a little below the ground, so the compressor stays in view
    float glideSeconds = 0.6f;
    // How far the camera rises above the framed centre per unit of distance.
    float lookDown = 0.3f;
    // The top mark framed before the first building arrives.
    float startTop = 2.5f;

    // Where the camera stands and looks for a building whose top mark is at `top` (world y).
    void Frame(float top, glm::vec3& position, glm::vec3& lookAt) const;
    // A small push towards what it looks at, `distance` at its deepest, and back, over
    // `seconds` of real time (a nod to a job well done).
    void Nudge(float distance, float seconds);
    bool nudging() const { return nudge_ >= 0; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void OnNewBuilding(engine::GameObject* building);

    engine::Ref<engine::Camera> camera_;
    glm::vec3 fromPosition_{0}, fromLook_{0}, toPosition_{0}, toLook_{0};
    float top_ = 0;           // the top mark framed last
    glm::vec2 framedFor_{0};  // the screen size it was framed for
    float glide_ = -1;        // seconds into the glide; negative when still
    float nudge_ = -1;        // seconds into the nudge; negative when none
    float nudgeDistance_ = 0, nudgeSeconds_ = 1;
    engine::Subscription newBuilding_;  // the hub outlives the camera
};

}  // namespace content
