#include "game/audio/uisfx_manager.h"

#include "engine/engine.h"
#include "game/audio/audio_setting.h"

namespace game {

engine::Ref<UISFXManager> UISFXManager::instance;

void UISFXManager::Awake() {
    if (instance) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) {
        engine::Log::Error("UISFXManager on " + gameObject()->name + " has no audio source");
        return;
    }
    audioSource->playOnAwake = false;
    audioSource->Stop();
}

void UISFXManager::ClickSound() {
    UISFXManager* manager = instance.get();
    if (!manager || !AudioSetting::IsOn() || !manager->audioSource || !manager->clickSound ||
        !manager->audioSource->isActiveAndEnabled()) {
        return;
    }
    manager->audioSource->PlayOneShot(manager->clickSound);
}

}  // namespace game
