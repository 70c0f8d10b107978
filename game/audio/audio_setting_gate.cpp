/*
 * Starts an ambience with its gate and restarts it when sound returns, provided it was still
 * playing when sound went off. A single flag carries that memory between the two switch events.
 */
#include "game/audio/audio_setting_gate.h"

#include "engine/audio/audio_system.h"

namespace game {

void AudioSettingGate::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void AudioSettingGate::OnEnable() {
    wanted_ = true;
    // The subscription lasts only until OnDisable; the flag is set afresh at each enable.
    soundSwitch_ = engine().Service<engine::AudioSystem>().enabledChanged.Subscribe(
        {this, &AudioSettingGate::OnSoundSwitched});
    if (audioSource && audioSource->isActiveAndEnabled()) {
        audioSource->Play();
    }
}

void AudioSettingGate::OnDisable() {
    soundSwitch_.Reset();
}

void AudioSettingGate::OnSoundSwitched(bool on) {
    if (!audioSource) {
        return;
    }
    if (!on) {
        // Heard before the switch cuts it: only what still sounds comes back.
        wanted_ = wanted_ && audioSource->isPlaying();
    } else if (wanted_ && audioSource->isActiveAndEnabled()) {
        audioSource->Play();
    }
}

}  // namespace game
