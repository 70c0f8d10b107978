/*
 * Plays a pattern of rumble steps on a game controller as time passes. Play connects to a
 * controller and starts the first step at once; Advance, called with a rising clock, starts each
 * following step when the one before has run out. The two share pattern_, step_ and stepEnds_, and
 * time comes only from the caller.
 */
#include "engine/platform/sdl/sdl_rumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlRumble::SdlRumble(double now) : now_(now) {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlRumble::~SdlRumble() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlRumble::Connect() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) {
        return true;
    }
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!started_) {
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_) {
                return true;
            }
        }
    }
    return false;
}

void SdlRumble::Apply(int amplitude, int milliseconds) {
    // SDL's motors run from 0 to 0xFFFF; the pattern's amplitudes from 0 to 255.
    const auto strength = static_cast<Uint16>(std::clamp(amplitude, 0, 255) * 257);
    // The factor 257 maps the range exactly: 255 * 257 = 65535, which is 0xFFFF.
    SDL_GameControllerRumble(controller_, strength, strength,
                             static_cast<Uint32>(std::max(milliseconds, 0)));
}

void SdlRumble::Play(const std::vector<RumbleStep>& pattern) {
    if (!Connect()) {
        pattern_.clear();
        return;
    }
    pattern_ = pattern;
    step_ = 0;
    stepEnds_ = now_;
    Advance(now_);
}

void SdlRumble::Advance(double now) {
    now_ = now;
    while (step_ < pattern_.size() && now_ >= stepEnds_) {
        const RumbleStep& step = pattern_[step_++];
        // Adding to the planned end rather than to now_ keeps late frames from stretching the
        // pattern: a 100 ms step begun at 2.0 ends at 2.1 even when the next call comes at 2.13.
        stepEnds_ += step.milliseconds / 1000.0;
        if (step.milliseconds > 0 && controller_) {
            Apply(step.amplitude, step.milliseconds);
        }
    }
}

}  // namespace engine
