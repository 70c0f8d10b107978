#include "content/nozzle_feel.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/camera.h"

namespace content {

namespace {

// A slow, careful drag (a quarter of the screen's width in a second) is well above this.
constexpr float kThreshold = 0.03f;

}  // namespace

ThumbNozzle::ThumbNozzle() {
    mouseMoveThreshold = kThreshold;
    playerSpeed = keepUp * screenSpan_.x;
}

void ThumbNozzle::Measure() {
    engine::Camera* camera = engine::Camera::main();
    engine::Transform* parent = transform()->parent();
    if (!camera || !parent || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) {
        return;
    }
    // Pixels per world unit along the rig's sideways axis and the world's vertical.
    const glm::vec3 at = transform()->position();
    const glm::vec3 centre = camera->WorldToScreenPoint(at);
    const glm::vec3 side = camera->WorldToScreenPoint(at + parent->right());
    const glm::vec3 up = camera->WorldToScreenPoint(at + glm::vec3(0, 1, 0));
    if (centre.z <= 0) {
        return;
    }
    const float perUnitX = std::hypot(side.x - centre.x, side.y - centre.y);
    const float perUnitY = std::hypot(up.x - centre.x, up.y - centre.y);
    if (perUnitX < 1e-3f || perUnitY < 1e-3f) {
        return;
    }
    screenSpan_ = {static_cast<float>(camera->pixelWidth()) / perUnitX,
                   static_cast<float>(camera->pixelHeight()) / perUnitY};
    playerSpeed = keepUp * screenSpan_.x;
}

glm::vec2 ThumbNozzle::DragForWorldSpeed(glm::vec2 speed) const {
    return speed / (follow * glm::max(screenSpan_, glm::vec2(1e-3f)));
}

void ThumbNozzle::Update() {
    Measure();
    game::PlayerControllerV2::Update();
}

void ThumbNozzle::SetSprayPosition() {
    // In shares of the full speed: a drag of one screen width (or height) a second moves the
    // nozzle a screen's span of world a second; the controller's clamp caps it at keepUp.
    const float full = std::max(playerSpeed, 1e-3f);
    relativeDragVector *= follow * screenSpan_ / full;
    game::PlayerControllerV2::SetSprayPosition();
}

}  // namespace content
