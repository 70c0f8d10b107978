#pragma once

#include <memory>
#include <vector>

#include "engine/platform/rumble.h"

namespace haptics {

// The two vibrations the game plays.
enum class HapticTypes { Success, CustomImpact };

// How strongly the haptics play: light keeps a little under half of each amplitude and half of
// each vibrating step's length (for vibrators that know no amplitude, the browser's), at least
// 1 and 10 ms.
enum class Strength { Light, Normal };

// The pattern a haptic type plays on a phone: steps alternate wait and vibrate, starting with
// a wait, amplitudes on the 1-to-255 scale (0 off).
const std::vector<engine::RumbleStep>& PatternFor(HapticTypes type);
std::vector<engine::RumbleStep> PatternFor(HapticTypes type, Strength strength);

// Where a haptic ends up. The recorder is always there; the game controller's rumble joins on
// the desktop, the browser's navigator.vibrate on the web.
class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void Initialize() {}
    virtual void Release() {}
    virtual void Play(HapticTypes type, bool fallbackToVibrate) = 0;
};

// Notes each haptic in the engine's outside-call journal: {"haptic": "success"} or
// {"haptic": "impact"}, with the strongest amplitude it plays ("amplitude": 255).
class RecorderBackend : public HapticBackend {
public:
    void Play(HapticTypes type, bool fallbackToVibrate) override;
};

// Plays the pattern on the engine's rumble service, when the platform put one in.
class RumbleBackend : public HapticBackend {
public:
    void Play(HapticTypes type, bool fallbackToVibrate) override;
};

// The facade the game calls, on the main thread. The recorder and the rumble back end are in
// place from the start; AddBackend brings another (the web's).
void InitializeHaptics();
void ReleaseHaptics();
// Reaches every back end, unless the running engine's haptics are switched off.
void PlayHaptic(HapticTypes type, bool fallbackToVibrate);
void AddBackend(std::unique_ptr<HapticBackend> backend);
// Whether InitializeHaptics was called since the last release.
bool IsInitialized();

// The vibration switch (a game's vibration setting), kept by the running engine: on for each new
// engine, and off plays nothing at all from then on, on any back end. Without an engine nothing
// plays anyway and the switch reads on.
void SetEnabled(bool on);
bool IsEnabled();
// The strength switch, kept the same way: normal for each new engine.
void SetStrength(Strength strength);
Strength CurrentStrength();

}  // namespace haptics
