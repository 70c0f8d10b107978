#pragma once

#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "engine/core/input.h"

namespace engine {

// How the back ends hand fingers to the input state: the first finger down drives the primary
// pointer (mouse button 0 and touch 0) until it lifts; further fingers are touches 1, 2, … of
// their own, each taking the lowest number free. `finger` is the system's own identifier.
class FingerRouter {
public:
    void Down(int64_t finger, glm::vec2 at, InputState& input);
    // A move of a finger that is down, or its lift (`up`); a finger never seen down is ignored.
    void MoveOrUp(int64_t finger, glm::vec2 at, bool up, InputState& input);

private:
    int64_t primaryFinger_ = -1;      // the finger driving the primary pointer; -1 for none
    std::map<int64_t, int> fingers_;  // the system's finger -> the engine's touch id
};

}  // namespace engine
