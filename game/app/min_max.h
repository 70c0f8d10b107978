#pragma once

#include <algorithm>

namespace game {

// An ordered pair: whichever order the values come in, min <= max.
struct MinMax {
    MinMax(float a, float b) : min(std::min(a, b)), max(std::max(a, b)) {}
    const float min;
    const float max;
};

}  // namespace game
