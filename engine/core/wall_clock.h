#pragma once

#include <chrono>

namespace engine {

// The date and time the game sees: the system's UTC clock moved by an offset, so that scripts and
// tests can jump hours ahead (or back) without touching the machine's clock.
class WallClockState {
public:
    std::chrono::system_clock::time_point Now() const;
    // Moves the clock by `seconds`; false (and the clock stays) when the moved clock would leave
    // the span the system clock can hold (a few hundred years each side of 1970), with a
    // century to spare for the time passing in the run.
    bool Move(double seconds);
    double offsetSeconds() const { return offsetSeconds_; }

private:
    double offsetSeconds_ = 0;
};

struct WallClock {
    static std::chrono::system_clock::time_point Now();
    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    static double UnixSeconds();
};

}  // namespace engine
