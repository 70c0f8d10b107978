/*
 * Leaves its whole start to TakeSingleAudioInstance, whose answer is not needed as nothing follows
 * it.
 */
#include "game/audio/sfx_manager.h"

#include "engine/engine.h"
#include "game/audio/single_audio_instance.h"

namespace game {

engine::Ref<SFXManager> SFXManager::instance;

void SFXManager::Awake() {
    TakeSingleAudioInstance(this, instance, audioSource, "SFXManager");
}

}  // namespace game
