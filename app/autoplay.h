#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/engine.h"

namespace game {
class PlayerController;
}  // namespace game

namespace app {

// Plays the game by itself through the same pointer a player uses: while a building can be
// sprayed it sweeps the nozzle over it in strokes, up and down at full speed and drifting
// sideways from one edge of the nozzle's reach to the other, lifting the finger at the screen's
// edge as a thumb would. It logs how long each phase of each building took. Made with
// `--autoplay`; it survives scene loads and lives as long as the run. On a first run it accepts
// the terms of use first.
class Autoplay : public engine::Behaviour {
public:
    // With `quitWhenIdle` the run ends a second after the bot has nothing left to do (a server
    // run of ./play without a script).
    bool quitWhenIdle = false;

    static Autoplay* Create(bool quitWhenIdle);

    // Game seconds the last building's phases took; negative until measured.
    float lastFoamSeconds() const { return lastFoamSeconds_; }
    float lastWashSeconds() const { return lastWashSeconds_; }

protected:
    void Update() override;

private:
    enum class Phase { None, Foam, Wash, Done };
    // On a first run the terms of use come first: the bot taps their accept button. True while
    // the terms screen is up.
    bool AcceptTerms();
    bool termsPressed_ = false;
    void Report(Phase finished);
    void Release();
    void Sweep();
    // The same sweep for the chasing nozzle: the finger itself runs over the building's picture,
    // fast enough to count as a drag, and the nozzle follows it.
    void ChaseSweep(game::PlayerController* nozzle);

    std::optional<glm::vec2> pointer_;  // normalised 0..1 while pressed
    float vertical_ = 1;                // +1 sweeping up, -1 down
    float sideways_ = 1;
    Phase phase_ = Phase::None;
    std::string building_;
    float phaseStart_ = 0;
    float idleSince_ = -1;
    float lastFoamSeconds_ = -1;
    float lastWashSeconds_ = -1;
};

}  // namespace app
