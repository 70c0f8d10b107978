#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Sees the world from its object's transform, looking along its z axis with y up (space.h). The
// main camera draws to the screen; one with a target texture draws into that instead. Screen
// points are pixels of what it draws into, origin at the bottom-left corner, y up.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    // Cameras draw in order of depth, lowest first; the main camera is the lowest without a
    // target texture.
    float depth = 0;
    // What shows where nothing is drawn: a vertical gradient from the bottom colour to the top.
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    glm::vec4 backgroundTopColor{0.19f, 0.30f, 0.47f, 1};
    bool clearBackground = true;
    // Bit n set: shows objects on layer n.
    uint32_t cullingMask = 0xffffffffu;
    // Draws no pixel: each of its draws is made with nothing let through, so that a driver that
    // builds a program's code for its state at the first draw (a rasteriser on the CPU does)
    // builds it while what it would show is covered, rather than in the first frame it shows.
    // Draws already made once in the same state are left out, and on the screen only one new one
    // is made a frame (GlScenePass), so that the building is spread over the frames.
    bool buildsOnly = false;
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera of lowest depth without a target texture; nullptr when there is none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
    // The same for a picture of another shape (drawing into a texture of its own).
    glm::mat4 projectionMatrix(float aspectRatio) const;
    // World to the camera's own space (x right, y up, z forward), ignoring the object's scale.
    glm::mat4 worldToCameraMatrix() const;

    // x, y in screen pixels; z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The point at screen pixel (x, y) that lies z in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through a screen pixel, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;

protected:
    // Joins (and leaves) the scene the renderer draws.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
