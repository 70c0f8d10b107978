#include "content/sounds/music_delivery.h"

#include <chrono>

#include "content/sounds/game_sounds.h"
#include "engine/engine.h"

namespace content {

void MusicDelivery::Start() {
    startedAt_ = engine::Time::unscaledTime();
    startedAtWall_ = std::chrono::steady_clock::now();
}

void MusicDelivery::Update() {
    const float gameSeconds = engine::Time::unscaledTime() - startedAt_;
    // Asked every frame: where there is no worker (the browser) asking goes on with the making.
    const bool ready = sounds::MusicReady();
    if (gameSeconds < kDeliverAfter) {
        return;
    }
    if (!ready) {
        // The wall clock, not the engine's real time: a scripted run steps that as it steps
        // game time. A script always waits at kWaitAfter, however loaded the machine it runs on.
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAtWall_)
                .count();
        const bool stepped = engine().application.steppedByScript || wallSeconds < gameSeconds;
        if (gameSeconds < kWaitAfter || !stepped) {
            return;
        }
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
