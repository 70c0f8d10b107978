#include "game/app/util.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/ui/ui_query.h"

namespace game {

namespace {
// The timed cash stores times against this origin; stored records depend on it staying put.
constexpr double kEpochShiftSeconds = 8 * 60 * 60;

// A positive amount in `unit`s with one decimal, "1.3K" for 1250: counted in whole tenths of the
// unit, so an exact midpoint rounds up, as people round, and no float error moves a value across
// one (1050 is 1.1K, not the 1.0K that 1.05f would give).
std::string InUnitsOf(int amount, int64_t unit, char suffix) {
    const int64_t tenth = unit / 10;
    const int64_t tenths = (static_cast<int64_t>(amount) + tenth / 2) / tenth;
    return fmt::format("{}.{}{}", tenths / 10, tenths % 10, suffix);
}
}  // namespace

engine::Routine Util::ActionWaitUntil(Action action, Condition waiter) {
    co_await engine::WaitUntil(std::move(waiter));
    if (action) {
        action();
    }
}

engine::Routine Util::ActionWaitWhile(Action action, Condition waiter) {
    co_await engine::WaitWhile(std::move(waiter));
    if (action) {
        action();
    }
}

engine::Routine Util::ActionAfterTime(Action action, float waitSeconds) {
    co_await engine::WaitForSeconds(waitSeconds);
    if (action) {
        action();
    }
}

engine::Routine Util::ActionAfterRealTime(Action action, float waitSeconds) {
    co_await engine::WaitForSecondsRealtime(waitSeconds);
    if (action) {
        action();
    }
}

engine::RoutineHandle Util::WaitUntil(engine::Behaviour* mb, Action action, Condition waiter) {
    return mb->StartRoutine(ActionWaitUntil(std::move(action), std::move(waiter)));
}

engine::RoutineHandle Util::WaitWhile(engine::Behaviour* mb, Action action, Condition waiter) {
    return mb->StartRoutine(ActionWaitWhile(std::move(action), std::move(waiter)));
}

engine::RoutineHandle Util::WaitTime(engine::Behaviour* mb, Action action, float waitSeconds) {
    return mb->StartRoutine(ActionAfterTime(std::move(action), waitSeconds));
}

engine::RoutineHandle Util::WaitRealTime(engine::Behaviour* mb, Action action, float waitSeconds) {
    return mb->StartRoutine(ActionAfterRealTime(std::move(action), waitSeconds));
}

std::string Util::ToMoneyFormat(int val) {
    if (val >= 1000000001) {
        return InUnitsOf(val, 1000000000, 'B');
    }
    if (val >= 1000001) {
        return InUnitsOf(val, 1000000, 'M');
    }
    if (val >= 1001) {
        return InUnitsOf(val, 1000, 'K');
    }
    return std::to_string(val);
}

double Util::TimeInSeconds() {
    return engine::WallClock::UnixSeconds() - kEpochShiftSeconds;
}

std::chrono::system_clock::time_point Util::GetCurrentDateTime() {
    return engine::WallClock::Now();
}

bool Util::IsAnyCanvasElementsUnderThePointer(glm::vec3 screenPosition) {
    return engine::ui::IsPointerOverUi(glm::vec2(screenPosition));
}

glm::vec3 Util::CheckNegative(glm::vec3 v) {
    auto fold = [](float c) { return c < 180.0f ? c : c - 360.0f; };
    return {fold(v.x), fold(v.y), fold(v.z)};
}

void Util::TurnOff(engine::Behaviour* behaviour) {
    if (behaviour) {
        behaviour->SetEnabled(false);
    }
}

}  // namespace game
