/*
 * Compares on each frame whether the source should sound with whether it does, and acts only on a
 * difference, so a held finger does not restart the sound.
 */
#include "game/audio/sound_enabler.h"

#include "engine/core/input.h"
#include "engine/engine.h"
#include "game/app/game_flow.h"
#include "game/app/services.h"
#include "game/app/util.h"

namespace game {

namespace {

// Without a game flow the controls count as off.
bool ControlsActive() {
    const GameFlow* flow = Services::gameFlow();
    return flow && flow->IsControlsActive();
}

}  // namespace

void SoundEnabler::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void SoundEnabler::Start() {
    if (audioSource) {
        audioSource->Stop();
    }
}

// The UI lookup stands last, so it runs only while the pointer is down and the controls are on.
bool SoundEnabler::ShouldPlay() {
    return engine::Input::GetMouseButton(0) && ControlsActive() &&
           !Util::IsAnyCanvasElementsUnderThePointer(engine::Input::mousePosition());
}

void SoundEnabler::Update() {
    if (!audioSource) {
        return;
    }
    const bool play = ShouldPlay();
    // With audio off, a held finger gives true against false on every frame, so Play is called
    // again each time and takes effect once audio is back.
    if (play == audioSource->isPlaying()) {
        return;
    }
    if (play) {
        audioSource->Play();
    } else {
        audioSource->Stop();
    }
}

}  // namespace game
