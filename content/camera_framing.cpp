#include "content/camera_framing.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/app/main.h"
#include "game/gameplay/building_control.h"

namespace content {

void CameraFraming::Start() {
    camera_ = GetComponent<engine::Camera>();
    Frame(startTop, toPosition_, toLook_);
    transform()->SetPosition(toPosition_);
    transform()->LookAt(toLook_);
    // Hosted by the root, which outlives this camera.
    game::Main::WaitUntil(
        [self = engine::Ref<CameraFraming>(this)] {
            if (self) {
                self->newBuilding_ =
                    game::Main::gameEventsController()->OnNewBuildingAppearEvent.Subscribe(
                        {self.get(), &CameraFraming::OnNewBuilding});
            }
        },
        [] { return game::Main::gameEventsController() != nullptr; });
}

void CameraFraming::Frame(float top, glm::vec3& position, glm::vec3& lookAt) const {
    const float vertical = glm::radians(camera_ ? camera_->fieldOfView : 50.0f);
    const float aspect = camera_ ? camera_->aspect() : 9.0f / 16.0f;
    const float halfHeightSlope = std::tan(vertical / 2);
    const float halfWidthSlope = halfHeightSlope * aspect;
    // From the ground to a little above the top mark: the nozzle works up there too. The top
    // of the screen belongs to the bar, so the span is fitted into the rest of it.
    const float low = groundHeight;
    const float high = low + (top + 1.6f - low) / (1 - uiTopShare);
    const float centre = (low + high) / 2;
    // Distances from the nozzle's plane that fit the height and the sideways reach.
    const float forHeight = (high - low) / 2 / halfHeightSlope;
    const float forWidth = reachHalfWidth / halfWidthSlope;
    const float distance = std::max(forHeight, forWidth) + nozzleDistance;
    // A look down from above shows the jets as streams rather than end on.
    position = {0, centre + distance * lookDown, -distance};
    lookAt = {0, centre, 0};
}

void CameraFraming::OnNewBuilding(engine::GameObject* building) {
    auto* control = building ? building->GetComponentInChildren<game::BuildingControl>() : nullptr;
    if (!control || !control->targetUp) {
        return;
    }
    fromPosition_ = transform()->position();
    fromLook_ = fromPosition_ + transform()->forward() * 10.0f;
    Frame(control->targetUp->position().y, toPosition_, toLook_);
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
