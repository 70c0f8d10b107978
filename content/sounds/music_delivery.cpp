#include "content/sounds/music_delivery.h"

#include "content/sounds/game_sounds.h"
#include "engine/engine.h"
#include "game/audio/audio_setting.h"

namespace content {

void MusicDelivery::Update() {
    if (!sounds::MusicReady()) {
        return;
    }
    game::MusicManager* music = manager.get();
    if (music && !music->IsDestroyRequested() && game::MusicManager::instance.get() == music &&
        music->musicClips.empty()) {
        music->musicClips = sounds::MusicTracks();
        const int count = static_cast<int>(music->musicClips.size());
        if (music->playOnAwake && game::AudioSetting::IsOn()) {
            if (music->playRandom) {
                music->StartRandomPlay();
            } else {
                music->StartPlay(0);
            }
        } else {
            music->currentClipNum = count - 1;
        }
    }
    engine::Destroy(this);
}

}  // namespace content
