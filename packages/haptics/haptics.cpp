#include "packages/haptics/haptics.h"

#include "engine/core/engine.h"

namespace haptics {

namespace {

struct Facade {
    Facade() {
        backends.push_back(std::make_unique<RecorderBackend>());
        backends.push_back(std::make_unique<RumbleBackend>());
    }
    std::vector<std::unique_ptr<HapticBackend>> backends;
    bool initialized = false;
};

Facade& TheFacade() {
    static Facade facade;
    return facade;
}

// One switch an engine, so that each engine (each test's) starts with vibration on.
struct HapticSwitch {
    bool on = true;
};

}  // namespace

const std::vector<engine::RumbleStep>& PatternFor(HapticTypes type) {
    static const std::vector<engine::RumbleStep> success{{0, 0}, {20, 40}, {20, 0}, {80, 255}};
    static const std::vector<engine::RumbleStep> impact{{0, 0}, {20, 65}};
    return type == HapticTypes::Success ? success : impact;
}

void RecorderBackend::Play(HapticTypes type, bool /*fallbackToVibrate*/) {
    if (engine::Engine::Exists()) {
        engine::Engine::Get().outsideCalls.Record(
            {{"haptic", type == HapticTypes::Success ? "success" : "impact"}});
    }
}

void RumbleBackend::Play(HapticTypes type, bool /*fallbackToVibrate*/) {
    if (!engine::Engine::Exists()) {
        return;
    }
    if (engine::Rumble* rumble = engine::Engine::Get().FindService<engine::Rumble>()) {
        rumble->Play(PatternFor(type));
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
    const auto* haptics = engine::Engine::Get().FindService<HapticSwitch>();
    return !haptics || haptics->on;
}

}  // namespace haptics
