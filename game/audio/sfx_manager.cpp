#include "game/audio/sfx_manager.h"

#include "engine/engine.h"

namespace game {

engine::Ref<SFXManager> SFXManager::instance;

void SFXManager::Awake() {
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) {
        engine::Log::Error("SFXManager on " + gameObject()->name + " has no audio source");
        return;
    }
    audioSource->playOnAwake = false;
    audioSource->Stop();
}

}  // namespace game
