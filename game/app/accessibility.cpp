/*
 * Keeps one set of options and its change event together as an engine service, which Apply writes,
 * Current reads and Subscribe listens to.
 */
#include "game/app/accessibility.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct AccessibilityState {
    Accessibility options;
    engine::Event<> changed;
};

}  // namespace

int Accessibility::Particles(int count) const {
    if (!reducedMotion || count <= 0) {
        return count;
    }
    // Rounds to the nearest whole but keeps at least one: 10 gives 3, while 1 gives 0.3, which
    // rounds to 0 and is lifted to 1.
    return std::max(1, static_cast<int>(std::lround(count * kReducedParticles)));
}

Accessibility Accessibility::Current() {
    if (!engine::Engine::Exists()) {
        return {};
    }
    const auto* state = engine::Engine::Get().FindService<AccessibilityState>();
    return state ? state->options : Accessibility{};
}

void Accessibility::Apply(const Accessibility& options) {
    if (!engine::Engine::Exists()) {
        return;
    }
    auto& state = engine::Engine::Get().Service<AccessibilityState>();
    if (state.options == options) {
        return;
    }
    // Stored before the event fires, so a handler that calls Current gets the new options.
    state.options = options;
    state.changed.Invoke();
}

engine::Subscription Accessibility::Subscribe(engine::Callback<> handler) {
    if (!engine::Engine::Exists()) {
        return {};
    }
    return engine::Engine::Get().Service<AccessibilityState>().changed.Subscribe(
        std::move(handler));
}

}  // namespace game
