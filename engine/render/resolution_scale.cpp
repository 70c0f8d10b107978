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
    frames_ = 0;
}

void ResolutionScale::Update(double seconds, double within) {
    if (!adaptive_ || !(seconds >= 0) || !(within > 0)) {
        return;
    }
    times_[static_cast<size_t>(frames_)] = seconds;
    if (++frames_ < kSettleFrames) {
        return;
    }
    frames_ = 0;
    auto middle = times_.begin() + kSettleFrames / 2;
    std::nth_element(times_.begin(), middle, times_.end());
    const double typical = *middle;
    // The pixels' share of the cost goes with the square of the scale; the rest does not move
    // with it, so this overstates what a step saves and what a step costs: a drop lands at the
    // biggest size that could fit (a second one follows if it did not), and a rise is only
    // taken when even the whole frame growing with the pixels would fit.
    float next = scale_;
    if (typical > within) {
        const auto fits = static_cast<float>(scale_ * std::sqrt(within / typical));
        next = std::max(kMin, std::floor(fits / kStep + 1e-3f) * kStep);
    } else {
        const float bigger = std::min(kMax, scale_ + kStep);
        const double ratio = static_cast<double>(bigger) / scale_;
        if (typical * ratio * ratio < 0.9 * within) {
            next = bigger;
        }
    }
    scale_ = Snap(next);
}

}  // namespace engine
