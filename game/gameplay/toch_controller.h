#pragma once

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace game {

// A swipe detector. While a press (the primary button or the first touch) is held more than
// `sensitivity` pixels away from where it began, one direction flag is set for the frame and the
// swipe is logged ("Swipe down" and the flag, "Swipe downTrue"). The offset is measured from the
// start of the press, so a held swipe sets its flag, and logs, on every frame it stays out there.
// Ties of |x| and |y| count as up or down.
class TochController : public engine::Behaviour {
public:
    // A press began in this frame.
    bool tap = false;
    // The direction found in this frame; at most one is set.
    bool swipeLeft = false;
    bool swipeRight = false;
    bool swipeUp = false;
    bool swipeDown = false;
    // A press is in progress.
    bool isDraging = false;
    // Screen pixels where the press began, and the press's offset from there now.
    glm::vec2 startTouch{0};
    glm::vec2 swipeDelta{0};
    // Pixels the press must move, strictly more than, to count as a swipe.
    float sensitivity = 5;

    void Reset();

protected:
    void Update() override;

private:
    void ReadPress();
    void ReadSwipe();
};

}  // namespace game
