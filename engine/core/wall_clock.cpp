/*
 * Adds a stored offset to the system clock on each read, and refuses a move that could overflow
 * it.
 */
#include "engine/core/wall_clock.h"

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

std::chrono::system_clock::time_point WallClockState::Now() const {
    const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(offsetSeconds_));
    return std::chrono::system_clock::now() + offset;
}

bool WallClockState::Move(double seconds) {
    using Seconds = std::chrono::duration<double>;
    // Worked out in double seconds, because a sum in the clock's integer ticks could overflow
    // before it was tested.
    const double limit =
        Seconds(std::chrono::system_clock::duration::max()).count() - 100.0 * 365.25 * 24 * 3600;
    const double now = Seconds(std::chrono::system_clock::now().time_since_epoch()).count();
    const double moved = offsetSeconds_ + seconds;
    // NaN needs the isfinite test, as its comparison with the limit would be false and let it
    // through.
    if (!std::isfinite(moved) || std::abs(now + moved) > limit) {
        return false;
    }
    offsetSeconds_ = moved;
    return true;
}

std::chrono::system_clock::time_point WallClock::Now() {
    return Engine::Get().wallClock.Now();
}

double WallClock::UnixSeconds() {
    return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

}  // namespace engine
