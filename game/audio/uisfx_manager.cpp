/*
 * Plays the UI click through the one instance that TakeSingleAudioInstance let stand, so callers
 * need no reference to it. Without an instance, source or clip the call returns quietly.
 */
#include "game/audio/uisfx_manager.h"

#include "engine/engine.h"
#include "game/audio/single_audio_instance.h"

namespace game {

engine::Ref<UISFXManager> UISFXManager::instance;

void UISFXManager::Awake() {
    if (!TakeSingleAudioInstance(this, instance, audioSource, "UISFXManager")) {
        return;
    }
}

void UISFXManager::ClickSound() {
    UISFXManager* manager = instance.get();
    // With audio off the engine's sound switch starts nothing.
    if (!manager || !manager->audioSource || !manager->clickSound ||
        !manager->audioSource->isActiveAndEnabled()) {
        return;
    }
    // One shot per call, so quick clicks overlap.
    manager->audioSource->PlayOneShot(manager->clickSound);
}

}  // namespace game
