/*
 * Follows the primary press and works out its direction and the pointer's place across the screen.
 * Each frame the direction is computed before the button's press or release is handled, so a
 * release has the last word and leaves everything zeroed.
 */
#include "game/gameplay/touch_controller.h"

#include <glm/geometric.hpp>

#include "game/app/util.h"

namespace game {

namespace {
// Offsets no longer than this count as no movement, which keeps the normalisation from dividing by
// zero.
constexpr float kShortestDirection = 0.00001f;
}  // namespace

void TouchController::Reset() {
    startPos = glm::vec3(0);
    isDraging = false;
    direction = glm::vec3(0);
}

void TouchController::ReadFirstTouch() {
    if (engine::Input::touchCount() == 0) {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        startPos = glm::vec3(touch.position, 0);
    } else if (touch.phase == engine::TouchPhase::Moved) {
        // This raw offset lasts only when no drag is on; otherwise Update replaces it with the
        // unit vector in the same frame.
        direction = glm::vec3(touch.position.x - startPos.x, touch.position.y - startPos.y, 0);
    }
}

void TouchController::Update() {
    ReadFirstTouch();
    const glm::vec3 pointer = engine::Input::mousePosition();
    if (isDraging) {
        const glm::vec3 offset = pointer - startPos;
        const float length = glm::length(offset);
        direction = length > kShortestDirection ? offset / length : glm::vec3(0);
    }
    if (engine::Input::GetMouseButtonDown(0)) {
        startPos = pointer;
        isDraging = true;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        Reset();
    }
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::GetMouseButton(1);
    if (held && !Util::IsAnyCanvasElementsUnderThePointer(pointer)) {
        const auto width = static_cast<float>(engine::Screen::width());
        // On a screen 1080 wide, x = 810 gives (810 - 540) / 1080 = 0.25.
        xRelativePosition = (pointer.x - 0.5f * width) / width;
    } else {
        xRelativePosition = 0;
    }
}

}  // namespace game
