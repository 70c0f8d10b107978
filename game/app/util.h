#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"

namespace game {

// Small services the whole game uses. The deferred actions are routines hosted by `mb`: they end
// with it (destroyed, deactivated, or all its routines stopped) without calling back, and their
// callback never runs inside the call that starts them.
class Util {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    static engine::RoutineHandle WaitUntil(engine::Behaviour* mb, Action action, Condition waiter);
    static engine::RoutineHandle WaitWhile(engine::Behaviour* mb, Action action, Condition waiter);
    // Game seconds: the wait stands still while the time scale is 0.
    static engine::RoutineHandle WaitTime(engine::Behaviour* mb, Action action, float waitSeconds);
    static engine::RoutineHandle WaitRealTime(engine::Behaviour* mb, Action action,
                                              float waitSeconds);

    // Plain integers up to 1000; "1.5K", "1000.0K", "1.0M", "2.1B" above, to the nearest tenth
    // with a midpoint rounded up (1250 is "1.3K"). Negative amounts stay plain integers.
    static std::string ToMoneyFormat(int val);
    // Seconds from 1970-01-01 08:00:00 UTC on the game's wall clock; stored by the timed cash.
    static double TimeInSeconds();
    static std::chrono::system_clock::time_point GetCurrentDateTime();
    // True when a UI element that takes pointer input lies under the screen point (z ignored).
    static bool IsAnyCanvasElementsUnderThePointer(glm::vec3 screenPosition);

    // n swaps of two indices drawn from the shared random source; not a uniform shuffle, but
    // the one the offers use.
    template <class T>
    static void RandomizeArray(std::vector<T>& data);

    static glm::vec3 CheckNegative(glm::vec3 v);
    static glm::vec3 ToZeroY(glm::vec3 v) { return {v.x, 0, v.z}; }
    static glm::vec4 SetAlpha(glm::vec4 color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }
    static float Sqr(float v) { return v * v; }
    static void TurnOff(engine::Behaviour* behaviour);
    // Shows or hides the element's object; an element that is gone is left alone.
    template <class T>
    static void Show(const engine::Ref<T>& element, bool shown);

private:
    static engine::Routine ActionWaitUntil(Action action, Condition waiter);
    static engine::Routine ActionWaitWhile(Action action, Condition waiter);
    static engine::Routine ActionAfterTime(Action action, float waitSeconds);
    static engine::Routine ActionAfterRealTime(Action action, float waitSeconds);
};

template <class T>
void Util::Show(const engine::Ref<T>& element, bool shown) {
    if (T* e = element.get()) {
        e->gameObject()->SetActive(shown);
    }
}

template <class T>
void Util::RandomizeArray(std::vector<T>& data) {
    const int n = static_cast<int>(data.size());
    for (int i = 0; i < n; ++i) {
        const int a = engine::Random::Range(0, n);
        const int b = engine::Random::Range(0, n);
        if (a != b) {
            std::swap(data[static_cast<size_t>(a)], data[static_cast<size_t>(b)]);
        }
    }
}

}  // namespace game
