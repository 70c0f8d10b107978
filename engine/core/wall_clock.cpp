#include "engine/core/wall_clock.h"

#include "engine/core/engine.h"

namespace engine {

std::chrono::system_clock::time_point WallClockState::Now() const {
    const auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(offsetSeconds_));
    return std::chrono::system_clock::now() + offset;
}

std::chrono::system_clock::time_point WallClock::Now() {
    return Engine::Get().wallClock.Now();
}

double WallClock::UnixSeconds() {
    return std::chrono::duration<double>(Now().time_since_epoch()).count();
}

}  // namespace engine
