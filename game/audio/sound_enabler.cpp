#include "game/audio/sound_enabler.h"

#include "engine/core/input.h"
#include "engine/engine.h"
#include "game/app/main.h"
#include "game/app/util.h"
#include "game/gameplay/game_controller.h"

namespace game {

namespace {

bool ControlsActive() {
    Main* main = Main::instance();
    return main && main->components && main->components->gameController &&
           main->components->gameController->IsControlsActive();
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

bool SoundEnabler::ShouldPlay() {
    return engine::Input::GetMouseButton(0) && ControlsActive() &&
           !Util::IsAnyCanvasElementsUnderThePointer(engine::Input::mousePosition());
}

void SoundEnabler::Update() {
    if (!audioSource) {
        return;
    }
    const bool play = ShouldPlay();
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
