#include "game/audio/uisfx_manager.h"

#include "engine/engine.h"
#include "game/audio/audio_setting.h"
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
    if (!manager || !AudioSetting::IsOn() || !manager->audioSource || !manager->clickSound ||
        !manager->audioSource->isActiveAndEnabled()) {
        return;
    }
    manager->audioSource->PlayOneShot(manager->clickSound);
}

}  // namespace game
