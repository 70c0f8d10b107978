#include "content/camera_framing.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/hud_layout.h"
#include "engine/core/screen.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/building_control.h"

namespace content {

void CameraFraming::Start() {
    camera_ = GetComponent<engine::Camera>();
    top_ = startTop;
    framedFor_ = glm::vec2(engine::Screen::width(), engine::Screen::height());
    Frame(startTop, toPosition_, toLook_);
    transform()->SetPosition(toPosition_);
    transform()->LookAt(toLook_);
    game::Services::SubscribeWhenHubReady(this, [this](game::GameEventsController& hub) {
        newBuilding_ =
            hub.OnNewBuildingAppearEvent.Subscribe({this, &CameraFraming::OnNewBuilding});
    });
}

void CameraFraming::Frame(float top, glm::vec3& position, glm::vec3& lookAt) const {
    const float vertical = glm::radians(camera_ ? camera_->fieldOfView : 50.0f);
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    const float aspect = camera_ ? camera_->aspect() : screen.x / std::max(screen.y, 1.0f);
    const float halfHeightSlope = std::tan(vertical / 2);
    const float halfWidthSlope = halfHeightSlope * aspect;
    const HudLayout hud = HudFor(screen);
    // From the ground to a little above the top mark: the nozzle works up there too. It is
    // fitted between the bar at the top and the banner's strip at the bottom.
    const float low = groundHeight;
    const float high = top + 1.6f;
    const float usable = std::max(0.3f, 1 - hud.topShare - hud.bottomShare);
    // Distances from the nozzle's plane that fit the height and the sideways reach.
    const float forHeight = (high - low) / usable / 2 / halfHeightSlope;
    const float forWidth = reachHalfWidth / halfWidthSlope;
    const float fit = std::max(forHeight, forWidth);
    // The span's middle sits in the middle of the free band, which is off the screen's middle
    // by the difference of the two strips.
    const float halfVisible = fit * halfHeightSlope;
    const float centre = (low + high) / 2 + (hud.topShare - hud.bottomShare) * halfVisible;
    const float distance = fit + nozzleDistance;
    // A look down from above shows the jets as streams rather than end on. The view's axis
    // crosses the nozzle's plane at the span's middle, where the span was fitted.
    position = {0, centre + fit * lookDown, -distance};
    lookAt = {0, centre - nozzleDistance * lookDown, 0};
}

void CameraFraming::OnNewBuilding(engine::GameObject* building) {
    auto* control = building ? building->GetComponentInChildren<game::BuildingControl>() : nullptr;
    if (!control || !control->targetUp) {
        return;
    }
    fromPosition_ = transform()->position();
    fromLook_ = fromPosition_ + transform()->forward() * 10.0f;
    top_ = control->targetUp->position().y;
    framedFor_ = glm::vec2(engine::Screen::width(), engine::Screen::height());
    Frame(top_, toPosition_, toLook_);
    glide_ = 0;
}

void CameraFraming::Nudge(float distance, float seconds) {
    if (glide_ < 0) {
        // Still: the nudge starts from where the camera rests.
        toPosition_ = transform()->position();
        toLook_ = toPosition_ + transform()->forward() * 10.0f;
    }
    nudgeDistance_ = distance;
    nudgeSeconds_ = std::max(seconds, 1e-3f);
    nudge_ = 0;
}

void CameraFraming::LateUpdate() {
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    if (screen != framedFor_ && glide_ < 0) {
        // The window changed shape: frame the same building for it at once.
        framedFor_ = screen;
        Frame(top_, toPosition_, toLook_);
        transform()->SetPosition(toPosition_);
        transform()->LookAt(toLook_);
    }
    if (glide_ < 0 && nudge_ < 0) {
        return;
    }
    glm::vec3 position = toPosition_;
    glm::vec3 look = toLook_;
    if (glide_ >= 0) {
        glide_ += engine::Time::unscaledDeltaTime();
        const float t = std::min(1.0f, glide_ / glideSeconds);
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        position = glm::mix(fromPosition_, toPosition_, eased);
        look = glm::mix(fromLook_, toLook_, eased);
        if (t >= 1) {
            glide_ = -1;
        }
    }
    if (nudge_ >= 0) {
        nudge_ += engine::Time::unscaledDeltaTime();
        const float s = std::min(1.0f, nudge_ / nudgeSeconds_);
        position += glm::normalize(look - position) * nudgeDistance_ * std::sin(3.14159265f * s);
        if (s >= 1) {
            nudge_ = -1;
        }
    }
    transform()->SetPosition(position);
    transform()->LookAt(look);
}

}  // namespace content
