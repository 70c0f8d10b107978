/*
 * Turns a camera's transform and lens settings into view and projection matrices, and converts
 * points between the world and the pixels of whatever the camera draws into. OnEnable and
 * OnDisable add the camera to the RenderScene's list and take it out, and main picks from that
 * list without checking for enabled cameras itself.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_scene.h"

namespace engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* camera : Engine::Get().Service<RenderScene>().cameras.items()) {
        // Skips objects due for destruction though still listed. The comparison is strict, so of
        // two cameras at equal depth the one earlier in the list wins.
        if (!camera->gameObject()->IsDestroyRequested() && !camera->targetTexture &&
            (!best || camera->depth < best->depth)) {
            best = camera;
        }
    }
    return best;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane,
                                 farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The conjugate is the inverse only for a rotation of unit length.
    const glm::quat inverse = glm::conjugate(transform()->rotation());
    return glm::mat4_cast(inverse) * glm::translate(glm::mat4(1), -transform()->position());
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective w equals view.z, so a point level with the camera would divide by zero.
    // Behind the camera w is negative and x and y come out mirrored; the sign of the returned z
    // tells.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
    // At 60 degrees and z 10 the half height is 10 * tan(30 degrees) = 5.77, so the top edge of
    // the picture maps to y 5.77.
    const float halfHeight =
        orthographic ? orthographicSize : screen.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 view(ndcX * halfHeight * aspect(), ndcY * halfHeight, screen.z);
    return transform()->position() + transform()->rotation() * view;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    // Two points under the same pixel, one unit apart in depth, give the direction: it fans out in
    // perspective and equals the forward axis in an orthographic view.
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClipPlane});
    const glm::vec3 farPoint = ScreenToWorldPoint({screen, nearClipPlane + 1});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

void Camera::OnEnable() {
    engine().Service<RenderScene>().cameras.Add(this);
}

void Camera::OnDisable() {
    engine().Service<RenderScene>().cameras.Remove(this);
}

}  // namespace engine
