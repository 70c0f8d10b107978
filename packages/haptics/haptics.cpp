/*
 * Plays haptics through one process-wide list of back ends, while the on switch and the strength
 * belong to the running engine. PlayHaptic checks the switch once for the whole list; the recorder
 * and the rumble then each read the strength and scale the pattern with the same PatternFor, so
 * the journal's peak matches what the motor is given.
 */
#include "packages/haptics/haptics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace haptics {

namespace {

// The recorder comes first, then the rumble, and added back ends follow in the order they were
// added.
struct Facade {
    Facade() {
        backends.push_back(std::make_unique<RecorderBackend>());
        backends.push_back(std::make_unique<RumbleBackend>());
    }
    std::vector<std::unique_ptr<HapticBackend>> backends;
    bool initialized = false;
};

// Built on first use and shared by every engine in the process, so an added back end outlives the
// engine it was added under.
Facade& TheFacade() {
    static Facade facade;
    return facade;
}

// One switch an engine, so that each engine (each test's) starts with vibration on.
struct HapticSwitch {
    bool on = true;
    Strength strength = Strength::Normal;
};

constexpr float kLightAmplitude = 0.4f;
constexpr float kLightLength = 0.5f;
constexpr int kShortestStep = 10;

int PeakAmplitude(const std::vector<engine::RumbleStep>& pattern) {
    int peak = 0;
    for (const engine::RumbleStep& step : pattern) {
        peak = std::max(peak, step.amplitude);
    }
    return peak;
}

}  // namespace

const std::vector<engine::RumbleStep>& PatternFor(HapticTypes type) {
    static const std::vector<engine::RumbleStep> success{{0, 0}, {20, 40}, {20, 0}, {80, 255}};
    static const std::vector<engine::RumbleStep> impact{{0, 0}, {20, 65}};
    return type == HapticTypes::Success ? success : impact;
}

// Light turns {80 ms, 255} into {40 ms, 102} and {20 ms, 65} into {10 ms, 26}. Waits have
// amplitude 0 and keep their length, so the pauses between pulses stay.
std::vector<engine::RumbleStep> PatternFor(HapticTypes type, Strength strength) {
    std::vector<engine::RumbleStep> pattern = PatternFor(type);
    if (strength == Strength::Normal) {
        return pattern;
    }
    for (engine::RumbleStep& step : pattern) {
        if (step.amplitude > 0) {
            // At least 1, because a weak step such as 1 * 0.4 would round to 0 and become a wait.
            step.amplitude =
                std::max(1, static_cast<int>(std::lround(step.amplitude * kLightAmplitude)));
            step.milliseconds = std::max(
                kShortestStep, static_cast<int>(std::lround(step.milliseconds * kLightLength)));
        }
    }
    return pattern;
}

void RecorderBackend::Play(HapticTypes type, bool /*fallbackToVibrate*/) {
    if (engine::Engine::Exists()) {
        engine::Engine::Get().outsideCalls.Record(
            {{"haptic", type == HapticTypes::Success ? "success" : "impact"},
             {"amplitude", PeakAmplitude(PatternFor(type, CurrentStrength()))}});
    }
}

void RumbleBackend::Play(HapticTypes type, bool /*fallbackToVibrate*/) {
    if (!engine::Engine::Exists()) {
        return;
    }
    // The service is optional: with none set, the haptic is simply not felt.
    if (engine::Rumble* rumble = engine::Engine::Get().FindService<engine::Rumble>()) {
        rumble->Play(PatternFor(type, CurrentStrength()));
    }
}

void InitializeHaptics() {
    for (auto& backend : TheFacade().backends) {
        backend->Initialize();
    }
    TheFacade().initialized = true;
}

void ReleaseHaptics() {
    for (auto& backend : TheFacade().backends) {
        backend->Release();
    }
    TheFacade().initialized = false;
}

void PlayHaptic(HapticTypes type, bool fallbackToVibrate) {
    if (!IsEnabled()) {
        return;
    }
    for (auto& backend : TheFacade().backends) {
        backend->Play(type, fallbackToVibrate);
    }
}

// Null is dropped here so that the loops over the list can call each entry unchecked. Add a back
// end before InitializeHaptics if it relies on its Initialize call.
void AddBackend(std::unique_ptr<HapticBackend> backend) {
    if (backend) {
        TheFacade().backends.push_back(std::move(backend));
    }
}

bool IsInitialized() {
    return TheFacade().initialized;
}

void SetEnabled(bool on) {
    if (engine::Engine::Exists()) {
        engine::Engine::Get().Service<HapticSwitch>().on = on;
    }
}

bool IsEnabled() {
    if (!engine::Engine::Exists()) {
        return true;
    }
    // Null means that no switch has been made for this engine yet, which reads as the default, on.
    const auto* haptics = engine::Engine::Get().FindService<HapticSwitch>();
    return !haptics || haptics->on;
}

}  // namespace haptics

namespace haptics {

void SetStrength(Strength strength) {
    if (engine::Engine::Exists()) {
        engine::Engine::Get().Service<HapticSwitch>().strength = strength;
    }
}

Strength CurrentStrength() {
    if (!engine::Engine::Exists()) {
        return Strength::Normal;
    }
    const auto* haptics = engine::Engine::Get().FindService<HapticSwitch>();
    return haptics ? haptics->strength : Strength::Normal;
}

}  // namespace haptics
