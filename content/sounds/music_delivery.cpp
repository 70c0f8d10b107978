#include "content/sounds/music_delivery.h"

#include "content/sounds/game_sounds.h"
#include "engine/engine.h"

namespace content {

void MusicDelivery::Start() {
    startedAt_ = engine::Time::unscaledTime();
}

void MusicDelivery::Update() {
    // At a fixed moment of game time, so that a scripted run hears the first track at the same
    // frame however fast it steps: waits for the render then, which a run in real time has long
    // finished.
    if (engine::Time::unscaledTime() - startedAt_ < kDeliverAfter) {
        return;
    }
    const auto tracks = sounds::WaitForMusic();
    game::MusicManager* music = manager.get();
    if (music && !music->IsDestroyRequested() && game::MusicManager::instance.get() == music &&
        music->musicClips.empty()) {
        music->musicClips = tracks;
        if (music->playOnAwake) {
            music->StartFirstPlay();
        }
    }
    engine::Destroy(this);
}

}  // namespace content
