/*
 * Passes two vibration patterns to the haptics, but only once a manager's Awake has raised a
 * shared static flag.
 */
#include "game/audio/device_vibration_manager.h"

#include "game/audio/audio_setting.h"
#include "packages/haptics/haptics.h"

namespace game {

bool DeviceVibrationManager::present = false;

GameData* DeviceVibrationManager::gameData() {
    return AudioSetting::gameData();
}

void DeviceVibrationManager::Awake() {
    // A later manager finds the flag up and does not initialise the haptics again.
    if (present) {
        return;
    }
    present = true;
    haptics::InitializeHaptics();
}

// `present` stays up, so the static calls still go through to the haptics.
void DeviceVibrationManager::OnDisable() {
    haptics::ReleaseHaptics();
}

void DeviceVibrationManager::TriggerSuccess() {
    if (present) {
        haptics::PlayHaptic(haptics::HapticTypes::Success, false);
    }
}

void DeviceVibrationManager::Vibrate() {
    if (present) {
        haptics::PlayHaptic(haptics::HapticTypes::CustomImpact, false);
    }
}

}  // namespace game
