/*
 * Turns the primary button or the first touch into a tap flag and at most one swipe direction per
 * frame. Each Update clears the flags, lets ReadPress start or end the press, measures the offset
 * from startTouch and hands it to ReadSwipe. The order matters, since the offset needs the start
 * and the drag state that ReadPress has just settled.
 */
#include "game/gameplay/toch_controller.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/app/debug.h"

namespace game {

namespace {
// What a flag that is set reads as in the log.
constexpr const char* kSetFlag = "True";
}  // namespace

void TochController::Reset() {
    startTouch = glm::vec2(0);
    swipeDelta = glm::vec2(0);
    isDraging = false;
}

void TochController::Update() {
    swipeDown = tap = swipeLeft = swipeRight = swipeUp = false;
    ReadPress();
    swipeDelta = glm::vec2(0);
    if (isDraging) {
        // A touch takes precedence over the mouse. With neither held the offset stays zero, which
        // is no swipe at the default sensitivity.
        if (engine::Input::touchCount() > 0) {
            swipeDelta = engine::Input::GetTouch(0).position - startTouch;
        } else if (engine::Input::GetMouseButton(0)) {
            swipeDelta = glm::vec2(engine::Input::mousePosition()) - startTouch;
        }
    }
    ReadSwipe();
}

void TochController::ReadPress() {
    if (engine::Input::GetMouseButtonDown(0)) {
        isDraging = true;
        tap = true;
        startTouch = glm::vec2(engine::Input::mousePosition());
    } else if (engine::Input::GetMouseButtonUp(0)) {
        Reset();
    }
    if (engine::Input::touchCount() == 0) {
        return;
    }
    // The touch is read after the button, so when both begin a press in one frame the touch's
    // position is the start that is kept.
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        isDraging = true;
        tap = true;
        startTouch = touch.position;
    } else if (touch.phase == engine::TouchPhase::Ended ||
               touch.phase == engine::TouchPhase::Canceled) {
        Reset();
    }
}

void TochController::ReadSwipe() {
    if (glm::length(swipeDelta) <= sensitivity) {
        return;
    }
    const float x = swipeDelta.x;
    const float y = swipeDelta.y;
    const char* direction = nullptr;
    // The longer side decides: (-7, 6.9) goes by x and is left, (7, -7.1) goes by y and is down.
    if (std::abs(x) > std::abs(y)) {
        bool& flag = x < 0 ? swipeLeft : swipeRight;
        flag = true;
        direction = x < 0 ? "Swipe left" : "Swipe right";
    } else {
        bool& flag = y < 0 ? swipeDown : swipeUp;
        flag = true;
        direction = y < 0 ? "Swipe down" : "Swipe up";
    }
    Debug::Log(std::string(direction) + kSetFlag);
}

}  // namespace game
