#pragma once

#include <vector>

#include "engine/platform/rumble.h"

namespace engine {

// A phone's vibrator through the browser's navigator.vibrate (where the browser has one; others
// ignore it). The browser plays the whole pattern itself, so Advance has nothing to do.
class WebRumble : public Rumble {
public:
    void Play(const std::vector<RumbleStep>& pattern) override;
    void Advance(double /*now*/) override {}

    // navigator.vibrate's form of `pattern`: milliseconds alternating vibrate and pause, starting
    // with a vibration (0 when the pattern opens with a pause); steps of one kind in a row merge.
    static std::vector<int> VibrateList(const std::vector<RumbleStep>& pattern);
};

}  // namespace engine
