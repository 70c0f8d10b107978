#include "game/audio/audio_setting_gate.h"

#include "engine/engine.h"
#include "game/audio/audio_setting.h"

namespace game {

void AudioSettingGate::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void AudioSettingGate::OnEnable() {
    wanted_ = true;
    if (audioSource && audioSource->isActiveAndEnabled() && AudioSetting::IsOn()) {
        audioSource->Play();
    }
}

void AudioSettingGate::Update() {
    if (!audioSource) {
        return;
    }
    const bool on = AudioSetting::IsOn();
    const bool playing = audioSource->isPlaying();
    if (!on && playing) {
        audioSource->Stop();  // still wanted: it comes back with audio
    } else if (on && !playing && wanted_) {
        if (silenced_) {
            audioSource->Play();
        } else {
            wanted_ = false;  // stopped by the game, not by the setting
        }
    }
    silenced_ = !on;
}

}  // namespace game
