#pragma once

#include <vector>

namespace engine {

// One step of a vibration pattern: `milliseconds` long at `amplitude` (1 to 255; 0 is a pause).
struct RumbleStep {
    int milliseconds = 0;
    int amplitude = 0;
};

// A device's vibration motor (a game controller's rumble, later a phone's vibrator), an engine
// service that a platform back end puts in when it has one (FindService<Rumble>()).
class Rumble {
public:
    virtual ~Rumble() = default;
    // Plays `pattern` from now, replacing one still playing; does nothing where no motor is
    // connected.
    virtual void Play(const std::vector<RumbleStep>& pattern) = 0;
    // Moves a playing pattern on to real time `now` (seconds); called once a frame.
    virtual void Advance(double now) = 0;
};

}  // namespace engine
