/*
 * Sends a finger's events to the primary pointer or to a numbered touch, a choice made when it
 * lands and kept until it lifts.
 */
#include "engine/platform/finger_router.h"

#include <algorithm>

namespace engine {

void FingerRouter::Down(int64_t finger, glm::vec2 at, InputState& input) {
    if (primaryFinger_ < 0) {
        primaryFinger_ = finger;
        input.PushPrimaryDown(at);
        return;
    }
    // With touches 1 and 3 in use the search stops at 2; number 0 is left to the primary pointer.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    input.PushTouch(id, TouchPhase::Began, at);
}

void FingerRouter::MoveOrUp(int64_t finger, glm::vec2 at, bool up, InputState& input) {
    if (finger == primaryFinger_) {
        up ? input.PushPrimaryUp(at) : input.PushPrimaryMove(at);
        if (up) {
            primaryFinger_ = -1;
        }
        return;
    }
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return;
    }
    // The touch number is read before the entry is erased.
    input.PushTouch(it->second, up ? TouchPhase::Ended : TouchPhase::Moved, at);
    if (up) {
        fingers_.erase(it);
    }
}

}  // namespace engine
