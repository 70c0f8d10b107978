#include "game/gameplay/platform_rotator.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/gameplay/touch_controller.h"

namespace game {

namespace {
// Half the screen's width either side of the centre to the edge: the speed factor is 2 x |p|.
constexpr float kEdgeFactor = 2;
// Pointer offsets, in screen widths, up to this much from the centre do not turn the platform.
constexpr float kDeadZone = 0.01f;
}  // namespace

void PlatformRotator::Awake() {
    touchController = engine::FindObjectOfType<TouchController>();
    if (!touchController) {
        Debug::LogErrorWOPause("PlatformRotator finds no TouchController for " +
                               gameObject()->name);
    }
    GameEventsController* hub = Services::hub();
    if (!hub) {
        Debug::LogErrorWOPause("PlatformRotator finds no event hub for " + gameObject()->name);
        return;
    }
    controls_ = hub->OnControllsTurnEvent.Subscribe({this, &PlatformRotator::OnControllsTurn});
}

void PlatformRotator::Update() {
    if (!controlsAvailable || !touchController) {
        return;
    }
    const float p = touchController->xRelativePosition;
    const float a = std::abs(p);
    if (a <= kDeadZone) {
        return;
    }
    const float speed =
        glm::mix(minplatformSpeed, maxplatformSpeed, std::min(1.0f, kEdgeFactor * a));
    const float degrees = -(p > 0 ? 1.0f : -1.0f) * speed * engine::Time::deltaTime();
    engine::Transform* platform = transform();
    platform->SetLocalRotation(platform->localRotation() *
                               engine::AngleAxis(degrees, engine::kVectorUp));
}

}  // namespace game
