#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/rumble.h"

struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name

namespace engine {

// Rumble on the first connected game controller that has a motor, through SDL. Without one
// (or without SDL's game-controller support) patterns are dropped quietly; a controller plugged
// in later is picked up at the next pattern.
class SdlRumble : public Rumble {
public:
    explicit SdlRumble(double now);
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    void Play(const std::vector<RumbleStep>& pattern) override;
    void Advance(double now) override;

private:
    bool Connect();
    void Apply(int amplitude, int milliseconds);

    bool started_ = false;
    _SDL_GameController* controller_ = nullptr;
    std::vector<RumbleStep> pattern_;
    size_t step_ = 0;
    double stepEnds_ = 0;
    double now_ = 0;
};

}  // namespace engine
