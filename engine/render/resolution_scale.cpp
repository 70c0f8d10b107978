#include "engine/render/resolution_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Snap(float scale) {
    const float steps = std::round(scale / ResolutionScale::kStep);
    return std::clamp(steps * ResolutionScale::kStep, ResolutionScale::kMin, ResolutionScale::kMax);
}

}  // namespace

void ResolutionScale::Fix(float scale) {
    adaptive_ = !(scale > 0);
    scale_ = adaptive_ ? kMax : Snap(scale);
    average_ = 0;
    frames_ = 0;
}

void ResolutionScale::Update(double seconds) {
    if (!adaptive_ || !(seconds >= 0)) {
        return;
    }
    average_ = frames_ == 0 ? seconds : average_ + (seconds - average_) * 0.1;
    if (++frames_ < kSettleFrames) {
        return;
    }
    // The cost is the pixels' cost: it goes with the square of the scale.
    float next = scale_;
    if (average_ > budget) {
        // Straight to the size that fits, in one move rather than a step every half second.
        const auto fits = static_cast<float>(scale_ * std::sqrt(budget / average_));
        next = std::max(kMin, std::floor(fits / kStep + 1e-3f) * kStep);
    } else {
        const float bigger = std::min(kMax, scale_ + kStep);
        const double ratio = static_cast<double>(bigger) / scale_;
        if (average_ * ratio * ratio < 0.8 * budget) {
            next = bigger;
        }
    }
    next = Snap(next);
    if (next != scale_) {
        scale_ = next;
        frames_ = 0;
    }
}

}  // namespace engine
