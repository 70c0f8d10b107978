#pragma once

#include "engine/engine.h"

namespace game {

// The click of the UI. Until the sound effects arrive it plays nothing.
class UISFXManager : public engine::Behaviour {
public:
    // Plays the click once when audio is on; does nothing when there is no UISFXManager.
    static void ClickSound();
};

}  // namespace game
